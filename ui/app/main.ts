// Start-up of the station application: the shell's frame with the station's routes and views,
// then the session handling takes over (login card or resumed session, tenant and warehouse,
// logout and tenant switch).
import { refreshCarrierStatus } from "../core/carriers/index.js";
import { sse } from "../core/events/index.js";
import { createShellRealtime } from "../core/events/shell-realtime.js";
import { hostBridge, isDesktopHost } from "../core/host.js";
import { openJournalDialog, journalScope } from "../core/journal/index.js";
import { installSelectFit, installTooltips } from "../core/kit/index.js";
import { initScanner } from "../core/scanner/scanner.js";
import { createSessionController, session as sessionState, sessionTransitions, type SessionController } from "../core/session/index.js";
import { appVersionText, buildRegistry, createShell, initTitlebar } from "../core/shell/index.js";
import { announceUpdate, checkForUpdatesUI, startPeriodicUpdateCheck } from "../core/update/index.js";
import { cleanupExpiredLabels } from "../devices/labels/label-store.js";
import { getStationProfile, onStationProfileChange } from "../devices/printing/print-profile-store.js";
import { DEFAULT_ROUTE, ROUTES } from "./routes.js";
import { VIEWS } from "./views.js";

const app = document.getElementById("app")!;
// Select fit first: it brings a select's tooltip up to date before the tooltip reads it.
installSelectFit();
installTooltips();
if (!hostBridge()) console.warn("Browser-Modus: keine Drucker, keine Waage; Sitzung im Seitenspeicher.");

// The shell and the session handling call each other; the shell calls back only after start.
const shell = createShell({
  root: app,
  registry: buildRegistry(ROUTES, VIEWS),
  defaultRoute: DEFAULT_ROUTE,
  services: {
    onLogout: () => void session.logout(),
    onTenantBoundaryFailure: (error, response) => session.handleTenantBoundaryFailure(error, response),
    isSessionTransitionActive: () => sessionTransitions.activeKind() !== null,
    switchWarehouseAndOpen: (warehouseId, route, params) => session.switchWarehouseAndOpen(warehouseId, route, params),
    openTenantSwitcher: () => void session.openTenantSwitcher(),
    openWarehouseSwitcher: () => void session.openWarehouseSwitcher(),
    openJournal: () => void openJournalDialog(journalScope(sessionState)),
    checkForUpdates: () => void checkForUpdatesUI({ silent: false }),
    refreshCarrierStatus: (force) => refreshCarrierStatus(force),
    labelPrinter: () => getStationProfile("label").printer || null,
    realtime: createShellRealtime(),
  },
});

onStationProfileChange(() => shell.renderStationChip());

const session: SessionController = createSessionController({ container: app, versionText: appVersionText(), events: sse, shell });
await session.start({
  isDesktopHost: isDesktopHost(),
  prepareShell: () => void initTitlebar(),
  startPeriodicUpdateCheck: () => void startPeriodicUpdateCheck((offer) => announceUpdate(shell.updateButton, offer)),
  checkForUpdateSilently: () => checkForUpdatesUI({ silent: true }),
  startScanner: (onScan) => initScanner(onScan),
  removeExpiredLabelFiles: () => cleanupExpiredLabels(),
});
