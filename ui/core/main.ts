// Start-up of the station application: the shell's frame, then the session handling takes over
// (login card or resumed session, tenant and warehouse, logout and tenant switch).
import { mountRealtimeIndicator, sse } from "./events/index.js";
import { hostBridge, isDesktopHost } from "./host.js";
import { openJournalDialog, journalScope } from "./journal/index.js";
import { initScanner } from "./kit/index.js";
import { createSessionController, session as sessionState, sessionTransitions, type SessionController } from "./session/index.js";
import { appVersionText, createShell, initTitlebar } from "./shell/index.js";
import { announceUpdate, checkForUpdatesUI, startPeriodicUpdateCheck } from "./update/index.js";
import { cleanupExpiredLabels } from "../devices/label-store.js";
import { getProfile } from "../devices/print-profiles.js";

const app = document.getElementById("app")!;
if (!hostBridge()) console.warn("Browser-Modus: keine Drucker, keine Waage; Sitzung im Seitenspeicher.");

let indicatorMounted = false;
// The shell and the session handling call each other; the shell calls back only after start.
let session: SessionController;
const shell = createShell({
  root: app,
  services: {
    onLogout: () => void session.logout(),
    onTenantBoundaryFailure: (error, response) => session.handleTenantBoundaryFailure(error, response),
    isSessionTransitionActive: () => sessionTransitions.activeKind() !== null,
    switchWarehouseAndOpen: (warehouseId, orderId, route) => session.switchWarehouseAndOpen(warehouseId, orderId, route),
    openTenantSwitcher: () => void session.openTenantSwitcher(),
    openWarehouseSwitcher: () => void session.openWarehouseSwitcher(),
    openJournal: () => void openJournalDialog(journalScope(sessionState)),
    checkForUpdates: () => void checkForUpdatesUI({ silent: false }),
    labelPrinter: () => getProfile("label").printer || null,
    realtime: {
      start(slot) {
        if (!indicatorMounted) mountRealtimeIndicator(slot);
        indicatorMounted = true;
        sse.start();
      },
      stop: () => sse.stop(),
    },
  },
});

session = createSessionController({ container: app, versionText: appVersionText(), events: sse, shell });

await session.start({
  isDesktopHost: isDesktopHost(),
  prepareShell: () => void initTitlebar(),
  startPeriodicUpdateCheck: () => void startPeriodicUpdateCheck((offer) => announceUpdate(shell.updateButton, offer)),
  checkForUpdateSilently: () => checkForUpdatesUI({ silent: true }),
  startScanner: (onScan) => initScanner(onScan),
  removeExpiredLabelFiles: () => cleanupExpiredLabels(),
});
