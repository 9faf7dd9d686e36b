// The print profiles of this station: the profile rules over the device's own DeviceStore.
import { deviceStore } from "../../core/storage/device-store.js";
import type { Release } from "../../core/kit/logic/release.js";
import { getProfile, setProfile, type PrintProfile } from "./logic/print-profiles.js";

const changeListeners = new Set<() => void>();

/** Calls back after every change this instance makes to a profile (the station chip names the printer). */
export function onStationProfileChange(listener: () => void): Release {
  changeListeners.add(listener);
  return () => void changeListeners.delete(listener);
}

/** One role's profile at this station, read afresh: callers read it at the moment they print. */
export function getStationProfile(role: string): PrintProfile {
  return getProfile(role, deviceStore);
}

/** Merges the patch over the role's profile at this station and returns the new profile. */
export function setStationProfile(role: string, patch: Partial<PrintProfile>): PrintProfile {
  const profile = setProfile(role, patch, deviceStore);
  for (const listener of changeListeners) listener();
  return profile;
}
