// The print profiles of this station: the profile rules over the device's own DeviceStore.
import { deviceStore } from "../../core/storage/device-store.js";
import { getProfile, setProfile, type PrintProfile } from "./logic/print-profiles.js";

/** One role's profile at this station, read afresh: callers read it at the moment they print. */
export function getStationProfile(role: string): PrintProfile {
  return getProfile(role, deviceStore);
}

/** Merges the patch over the role's profile at this station and returns the new profile. */
export function setStationProfile(role: string, patch: Partial<PrintProfile>): PrintProfile {
  return setProfile(role, patch, deviceStore);
}
