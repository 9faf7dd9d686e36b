// Reading and writing the station's scale configuration. It is read afresh at each use; a store
// that cannot be read gives the defaults, and a failed write is ignored.
import { deviceStore, type DeviceStore } from "../../core/storage/device-store.js";
import { normalizeConfig, readStoredConfig, SCALE_CONFIG_KEY, type ScaleConfig, type ScaleConfigPatch } from "./logic/scale-config.js";

export function getScaleConfig(store: DeviceStore = deviceStore): ScaleConfig {
  return readStoredConfig(store.getJson(SCALE_CONFIG_KEY));
}

/** Merges the patch over the current configuration and stores the normalised result, which it returns. */
export function setScaleConfig(patch: ScaleConfigPatch, store: DeviceStore = deviceStore): ScaleConfig {
  const next = normalizeConfig({ ...getScaleConfig(store), ...patch });
  store.setJson(SCALE_CONFIG_KEY, next);
  return next;
}
