// Where the packing materials and the pack learning of this station live: the device store, the
// materials per station, the learning per tenant of the signed-in session.
import { session } from "../../../core/session/session-state.js";
import { tenantIdOf } from "../../../core/session/tenant.js";
import { deviceStore } from "../../../core/storage/device-store.js";
import { loadCartonPresets, saveCartonPresets, type Carton } from "../logic/cartons.js";
import { loadStore, type LearnStoreData } from "../logic/pack-learn.js";

export function loadStationCartons(): Carton[] {
  return loadCartonPresets(deviceStore);
}

export function saveStationCartons(list: readonly Carton[]): void {
  saveCartonPresets(deviceStore, list);
}

/** The active tenant's pack learning; empty when nothing is stored or it cannot be read. */
export function loadTenantLearning(): LearnStoreData {
  return loadStore(deviceStore, tenantIdOf(session.tenant));
}
