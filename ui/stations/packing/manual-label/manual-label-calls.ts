// What the label without an order needs from outside: the warehouse's carrier accounts, the
// carrier status, the booking and the printing. Tests hand in their own.
import { api } from "../../../core/api/api.js";
import { refreshCarrierStatus } from "../../../core/carriers/index.js";
import { uuid } from "../../../core/uuid.js";
import { loadCarrierAccounts } from "../carriers/index.js";
import { PDF_MIME, sniffLabelMime } from "../carriers/logic/label-format.js";
import type { Shipment } from "../carriers/logic/carrier-types.js";
import { dispatchPrint } from "../label-output/index.js";
import type { ManualAccount, ManualLabelBody, ManualLabelResult } from "./logic/manual-label.js";

export interface ManualLabelCalls {
  loadAccounts(warehouseId: string | null, signal: AbortSignal): Promise<readonly ManualAccount[]>;
  /** The carrier states after a refresh within the status's own throttle. */
  carrierStates(): Promise<Readonly<Record<string, string>>>;
  book(body: ManualLabelBody, idempotencyKey: string): Promise<unknown>;
  print(result: ManualLabelResult): Promise<unknown>;
  newKey(): string;
}

/** A label without an order is a plain label: no return label, no order behind it. */
export function manualLabelShipment(result: ManualLabelResult): Shipment {
  const mime = sniffLabelMime(result.labelBase64);
  return {
    trackingNumber: result.trackingNumber,
    labelBase64: result.labelBase64,
    format: mime === PDF_MIME ? "pdf" : "image",
    labelMime: mime,
    zpl: null,
    returnLabelBase64: null,
    returnTracking: null,
  };
}

export const STATION_MANUAL_LABEL_CALLS: ManualLabelCalls = {
  loadAccounts: (warehouseId, signal) => loadCarrierAccounts(api, warehouseId, signal),
  // The status keeps what it knew when a load fails, so this never rejects.
  carrierStates: async () => (await refreshCarrierStatus()).states,
  book: (body, idempotencyKey) => api.createManualLabel({ ...body }, { idempotencyKey }),
  print: (result) => dispatchPrint({ automatic: false, includeReturnLabel: false, shipment: manualLabelShipment(result) }),
  newKey: uuid,
};
