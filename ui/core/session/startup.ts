// The station application's start, once the start document has loaded: the shell's frame, the
// tenant-switch signal, updates, the scanner, then the login card or the resumed session.
import { errorText } from "../error-text.js";
import { toast } from "../kit/index.js";
import { dispatchStationScan } from "../scanner/scan-events.js";
import { afterAuth } from "./establish.js";
import type { SessionRuntime } from "./runtime.js";
import { showNoticesFromBeforeReload } from "./reload-notice.js";
import { handleTenantSwitchSignal } from "./tenant-boundary.js";

export const SCAN_TOAST_MS = 1200;
export const BROWSER_MODE_NOTICE = "Browser-Modus: Das Sitzungs-Token liegt im Seitenspeicher dieses Tabs statt im Schlüsselbund des Betriebssystems.";
export const BROWSER_MODE_NOTICE_MS = 6000;

export interface StartupHooks {
  isDesktopHost: boolean;
  /** Title bar (desktop host only), saved sidebar state, top-bar buttons, version. */
  prepareShell?(): void;
  /** Desktop host only: the update button and the periodic check. */
  startPeriodicUpdateCheck?(): void;
  /** One silent check at every start; not waited for. */
  checkForUpdateSilently?(): Promise<unknown>;
  /** The page-wide scanner capture; delivers complete scans. */
  startScanner(onScan: (code: string) => void): void;
  /** Background clean-up of expired label files. */
  removeExpiredLabelFiles?(): Promise<unknown>;
}

const quietly = (task: (() => Promise<unknown>) | undefined) => {
  task?.().catch(() => {});
};

/**
 * Runs the start in its fixed order. Logout, the mobile menu and the two switchers are wired by
 * the shell itself, to the controller's operations.
 */
export async function startStation(rt: SessionRuntime, hooks: StartupHooks): Promise<void> {
  hooks.prepareShell?.();
  showNoticesFromBeforeReload();

  rt.deviceStore.subscribe((key, value) => void handleTenantSwitchSignal(rt, key, value));

  if (hooks.isDesktopHost) hooks.startPeriodicUpdateCheck?.();
  quietly(hooks.checkForUpdateSilently);

  hooks.startScanner((code) => {
    if (rt.transitions.activeKind()) return; // no view may act on a scan while the session changes
    dispatchStationScan(code);
    toast(`Scan: ${code}`, { type: "ok", timeout: SCAN_TOAST_MS });
  });

  rt.card.setBaseUrl(await rt.store.getBaseUrl());
  rt.card.showStage("login");
  rt.card.show();

  if (await rt.store.getToken()) {
    try {
      await afterAuth(rt);
    } catch (error) {
      rt.card.showError(errorText(error));
    }
  }

  if (!hooks.isDesktopHost) toast(BROWSER_MODE_NOTICE, { type: "warn", title: "Hinweis", timeout: BROWSER_MODE_NOTICE_MS });

  quietly(hooks.removeExpiredLabelFiles);
}
