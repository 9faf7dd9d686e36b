// The interface every carrier module fulfils: the pack view calls these operations and never a
// carrier endpoint itself. A new carrier is one module plus one registry entry.
import type { AddressValidation, CarrierCapabilities, ExtraService, LabelResult, PackContext, ProductOptions, ServiceOption } from "./logic/carrier-types.js";

/** How one adapter call is sent: the booking's idempotency key and the caller's abort signal. */
export interface CarrierCall {
  idempotencyKey?: string;
  signal?: AbortSignal;
}

export interface CarrierAdapter {
  code: string;
  name: string;
  capabilities: CarrierCapabilities;
  getServices?(context: PackContext, call?: CarrierCall): Promise<ServiceOption[]>;
  getProducts?(context: Pick<PackContext, "order" | "shopType">): ProductOptions;
  extraServices?: readonly ExtraService[];
  validateAddress?(context: PackContext, call?: CarrierCall): Promise<AddressValidation>;
  createLabel(context: PackContext, call?: CarrierCall): Promise<LabelResult>;
}
