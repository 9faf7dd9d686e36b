// The shapes every carrier adapter shares: what it can do, what it is given for one parcel, and
// what a label booking returns, whichever server contract produced it. The pack view knows only
// these; carrier-specific bodies and answers stay inside the adapters.
import type { Dims } from "../../logic/line-weight.js";
import type { LineItem, OrderRecord } from "../../logic/order-record.js";

export type FieldNeed = "required" | "optional" | false;

export interface CarrierCapabilities {
  weight: FieldNeed;
  /** Dimensions in mm. */
  dimensions: FieldNeed;
  /** Tariffs loaded from the server (`getServices`). */
  services: boolean;
  /** A static product list (`getProducts`). */
  products: boolean;
  /** Can produce a return label. */
  returns: boolean;
  /** Sends the source warehouse so that the server books stock out of the right one. */
  warehouse: boolean;
}

/** A carrier account of the station's warehouse. */
export interface CarrierCredential {
  id: string;
  /** Lower case. */
  carrierCode: string;
  title: string;
}

/** Everything an adapter is given for one parcel. */
export interface PackContext {
  orderId: string;
  order: OrderRecord;
  credential: CarrierCredential;
  /** Grams; only when > 0. */
  weightG?: number;
  dimensions?: Dims | null;
  /** Product code or tariff id. */
  service?: string | null;
  extraServices?: readonly string[];
  /** Pakajo category 0–7. */
  produktcode?: string | number | null;
  warehouseId?: string | null;
  shopType?: string | null;
  /** The selected order lines with the quantity to ship. */
  lineItems?: readonly LineItem[];
  /** "zpl2" asks for raw thermal printing. */
  labelFormat?: "zpl2" | null;
  includeReturnLabel?: boolean;
}

/** A selectable tariff. */
export interface ServiceOption {
  id: string;
  name: string;
  price?: number | null;
  currency?: string | null;
  tracking?: boolean;
  carrier?: string | null;
  insured?: boolean;
  insuranceAmount?: number | null;
  signature?: boolean;
  /** Transit days. */
  transitFrom?: number | null;
  transitTo?: number | null;
}

export interface ProductOption {
  code: string;
  name: string;
  isDefault: boolean;
}

export interface ProductOptions {
  options: ProductOption[];
  defaultCode: string | null;
}

export interface ExtraService {
  code: string;
  name: string;
  isDefault: boolean;
}

export type LabelFormat = "pdf" | "zpl2" | "image";

/** A label booking's result, the same shape for every contract. */
export interface LabelResult {
  trackingNumber: string | null;
  /** Base64 PDF or image; null for ZPL. */
  labelBase64: string | null;
  format: LabelFormat;
  /** "application/pdf", "image/png", "image/jpeg"; null for ZPL. */
  labelMime: string | null;
  /** Base64 of the ZPL text, for raw printing. */
  zpl: string | null;
  returnLabelBase64: string | null;
  returnTracking: string | null;
  carrier: string;
  /** The server's answer, for diagnosis. */
  raw: unknown;
}

export interface AddressValidation {
  valid: boolean;
  messages: string[];
  provider: string;
}

/** What the pack view keeps of a booked label (and what the label store and printing are given). */
export interface Shipment {
  trackingNumber: string | null;
  labelBase64: string | null;
  /** Default "pdf". */
  format: string;
  /** Default "application/pdf". */
  labelMime: string;
  zpl: string | null;
  returnLabelBase64: string | null;
  returnTracking: string | null;
}

/** A shipment known only by its tracking number (shipped elsewhere, or its label is not kept). */
export function trackingOnlyShipment(trackingNumber: string | null): Shipment {
  return { trackingNumber, labelBase64: null, format: "pdf", labelMime: "application/pdf", zpl: null, returnLabelBase64: null, returnTracking: null };
}
