// The one saved pack job of this station, in the device store under `wms-pack-session`. Store
// failures are ignored: the job is then simply not resumable.
import { deviceStore } from "../../../core/storage/device-store.js";
import { packSessionSnapshot, parseStoredSession, type PackSnapshot, type PackViewState } from "./logic/pack-session.js";

export const PACK_SESSION_KEY = "wms-pack-session";

export interface PackSessionState extends PackViewState {
  readOnly: boolean;
}

/** Keeps the job of the state; a state without one (the start view, a label) leaves the saved job alone. */
export function saveSession(state: PackSessionState, now: number = Date.now()): void {
  if (state.readOnly) return;
  const snapshot = packSessionSnapshot(state, now);
  if (snapshot) deviceStore.setJson(PACK_SESSION_KEY, snapshot);
}

/** The saved job when it can still be resumed; an unreadable or too old one is removed. */
export function loadSession(now: number = Date.now()): PackSnapshot | null {
  const text = deviceStore.get(PACK_SESSION_KEY);
  const snapshot = parseStoredSession(text, now);
  if (text !== null && !snapshot) clearSession();
  return snapshot;
}

export function clearSession(): void {
  deviceStore.remove(PACK_SESSION_KEY);
}
