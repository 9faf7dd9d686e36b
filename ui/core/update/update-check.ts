// When the station looks for updates: manually from the sidebar, silently at start and every
// hour. A found update is announced on the sidebar button; nothing installs by itself.
import { errorToast, toast } from "../kit/index.js";
import { isDesktopHost } from "../host.js";
import { isNewerOffer, type UpdateOffer } from "./update-logic.js";
import { checkForUpdate } from "./updater-host.js";
import { openUpdateDialog } from "./update-dialog.js";
import type { Release } from "../kit/logic/release.js";

export const UPDATE_INTERVAL_MS = 60 * 60_000;
export const MIN_UPDATE_INTERVAL_MS = 60_000;
export const UPDATE_TOAST_MS = 8000;

export interface CheckDeps {
  isDesktop(): boolean;
  check(): Promise<UpdateOffer | null>;
  openDialog(offer: UpdateOffer): unknown;
}

const HOST_CHECK: CheckDeps = { isDesktop: isDesktopHost, check: () => checkForUpdate(), openDialog: (offer) => openUpdateDialog(offer) };

/** A check that tells the user its outcome unless `silent`; an offer opens the install dialog. */
export async function checkForUpdatesUI({ silent = false }: { silent?: boolean } = {}, deps: CheckDeps = HOST_CHECK): Promise<void> {
  if (!deps.isDesktop()) {
    if (!silent) toast("Auto-Update ist nur in der Desktop-App verfügbar.", { type: "warn", title: "Browser-Modus" });
    return;
  }
  let offer: UpdateOffer | null;
  try {
    offer = await deps.check();
  } catch (error) {
    if (!silent) errorToast(error, "Update-Prüfung fehlgeschlagen");
    return;
  }
  if (!offer) {
    if (!silent) toast("Du verwendest bereits die neueste Version.", { type: "ok", title: "Kein Update" });
    return;
  }
  deps.openDialog(offer);
}

export interface IntervalTimers {
  setInterval(callback: () => void, ms: number): unknown;
  clearInterval(handle: unknown): void;
}

const GLOBAL_TIMERS: IntervalTimers = {
  setInterval: (callback, ms) => setInterval(callback, ms),
  clearInterval: (handle) => clearInterval(handle as ReturnType<typeof setInterval>),
};

export interface PeriodicCheckOptions {
  intervalMs?: number;
  check?: () => Promise<UpdateOffer | null>;
  timers?: IntervalTimers;
}

/**
 * Checks silently every interval (first tick one interval after start) and calls `onAvailable`
 * once per newly seen version. Returns the stop operation.
 */
export function startPeriodicUpdateCheck(
  onAvailable: (offer: UpdateOffer) => unknown,
  { intervalMs = UPDATE_INTERVAL_MS, check = () => checkForUpdate(), timers = GLOBAL_TIMERS }: PeriodicCheckOptions = {},
): Release {
  let lastNotified: string | null = null;
  const tick = async () => {
    let offer: UpdateOffer | null;
    try {
      offer = await check();
    } catch {
      return;
    }
    if (!offer || !isNewerOffer(offer.version, lastNotified)) return;
    lastNotified = offer.version!;
    try {
      await onAvailable(offer);
    } catch {
      // A failing announcement must not stop the next checks.
    }
  };
  const handle = timers.setInterval(() => void tick(), Math.max(MIN_UPDATE_INTERVAL_MS, intervalMs));
  return () => timers.clearInterval(handle);
}

/** Marks the sidebar button and tells the user once, without opening anything. */
export function announceUpdate(button: HTMLButtonElement | null, offer: UpdateOffer): void {
  if (button) {
    button.classList.add("has-update");
    button.textContent = `● Update v${offer.version}`;
  }
  toast(`Update v${offer.version} verfügbar — installieren, wenn es gerade passt (Button „Update“ links).`, {
    type: "ok",
    title: "Update verfügbar",
    timeout: UPDATE_TOAST_MS,
  });
}
