// The carrier accounts of the station's warehouse, loaded once per pack view.
import type { Api } from "../../../core/api/api.js";
import { readCarrierAccounts, type CarrierAccount } from "./logic/carrier-accounts.js";

/**
 * The raw list (inactive ones included; see normalizeCredentials). Rejects like any API call; without
 * a warehouse it is refused with "WAREHOUSE_REQUIRED" before anything is sent.
 */
export async function loadCarrierAccounts(api: Api, warehouseId: string | null | undefined, signal?: AbortSignal): Promise<CarrierAccount[]> {
  return readCarrierAccounts(await api.carrierCredentials(warehouseId, { signal }));
}
