// What the carrier card talks to: the warehouse's carrier accounts, the adapters, the shipping
// profile, the shared carrier status and the device store. Tests hand in their own.
import { api, type Api } from "../../../core/api/api.js";
import { carrierStatus, onCarrierStatus, refreshCarrierStatus } from "../../../core/carriers/index.js";
import type { CarrierStates, Incident } from "../../../core/carriers/logic/carrier-status.js";
import type { Release } from "../../../core/kit/lifetime.js";
import { deviceStore, type DeviceStore } from "../../../core/storage/device-store.js";
import { getCarrierAdapter, loadCarrierAccounts, type CarrierAdapter } from "../carriers/index.js";
import { normalizeCredentials } from "../carriers/logic/carrier-accounts.js";
import type { CarrierCredential } from "../carriers/logic/carrier-types.js";
import { dhlConsigneeA2 } from "../carriers/logic/destination.js";
import type { OrderRecord } from "../logic/order-record.js";
import { trimmedText } from "../logic/order-values.js";
import { shopMetaFor } from "../queue/shop-scope.js";

export interface CarrierStatusView {
  available: boolean;
  incidents: readonly Incident[];
  states: CarrierStates;
}

export interface CarrierCardDeps {
  /** The warehouse's accounts, normalised (inactive dropped, DHL first when missing); rejects like any API call. */
  loadAccounts(warehouseId: string | null, signal: AbortSignal): Promise<CarrierCredential[]>;
  /** The list the card offers before (or instead of) the server's. */
  fallbackAccounts(): CarrierCredential[];
  adapterFor(carrierCode: string): CarrierAdapter;
  decide(body: Record<string, unknown>, signal: AbortSignal): Promise<unknown>;
  /** The organisation of the order's shop, best effort. */
  mandantOf(order: OrderRecord, signal: AbortSignal): Promise<string | null>;
  /** The consignee country for choosing products and carriers ("DE" when unreadable). */
  destinationA2(order: OrderRecord): string;
  carrierStatus(): CarrierStatusView;
  onCarrierStatus(listener: () => void): Release;
  refreshCarrierStatus(): void;
  store: DeviceStore;
}

/** The application's own: its API client, the shared carrier status and the device store. */
export function appCarrierCardDeps(client: Api = api): CarrierCardDeps {
  return {
    loadAccounts: async (warehouseId, signal) => normalizeCredentials(await loadCarrierAccounts(client, warehouseId, signal)),
    fallbackAccounts: () => normalizeCredentials([]),
    adapterFor: (carrierCode) => getCarrierAdapter(carrierCode, client),
    decide: (body, signal) => client.shippingDecide(body, { signal }),
    mandantOf: async (order) => {
      const shopId = trimmedText(order.shop_id);
      if (!shopId) return null;
      return (await shopMetaFor(client, "")).get(shopId)?.orgId || null;
    },
    destinationA2: dhlConsigneeA2,
    carrierStatus,
    onCarrierStatus: (listener) => onCarrierStatus(() => listener()),
    refreshCarrierStatus: () => void refreshCarrierStatus(),
    store: deviceStore,
  };
}
