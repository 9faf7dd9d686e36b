// The station's side of the host's updater and restart service. Outside the desktop host every
// operation here does nothing.
import { hostBridge, type HostBridge, type HostDownloadEvent } from "../host.js";
import { shouldOfferUpdate, type UpdateEvent, type UpdateOffer } from "./update-logic.js";

/** The `updater` section of the injected host object. */
export type HostUpdater = HostBridge["updater"];

export type UpdaterBridge = Pick<HostBridge, "createChannel"> & { updater?: HostUpdater };

export const MISSING_HANDLE = "Update kann nicht installiert werden: fehlendes Handle (rid). Bitte erneut nach Updates suchen.";

const defaultBridge = (): UpdaterBridge | null => hostBridge();

function updaterOf(bridge: UpdaterBridge | null): HostUpdater | null {
  return bridge?.updater ?? null;
}

/** The offer when there is one worth showing, else null; a failed check rejects. */
export async function checkForUpdate(bridge = defaultBridge()): Promise<UpdateOffer | null> {
  const updater = updaterOf(bridge);
  if (!updater) return null;
  const offer = await updater.check();
  return shouldOfferUpdate(offer) ? offer : null;
}

export async function downloadAndInstall(offer: UpdateOffer, onProgress: (event: UpdateEvent) => void, bridge = defaultBridge()): Promise<void> {
  const updater = updaterOf(bridge);
  if (!bridge || !updater) return;
  if (typeof offer.rid !== "number" || !Number.isFinite(offer.rid)) throw new Error(MISSING_HANDLE);
  await updater.downloadAndInstall(offer.rid, bridge.createChannel<HostDownloadEvent>(onProgress));
}

export async function relaunchApp(bridge = defaultBridge()): Promise<void> {
  await updaterOf(bridge)?.restart();
}
