// Everything that describes one shipment, frozen when its label run starts. Every later step of
// the run works from this origin, so a packer who opens another order while the carrier call runs
// cannot move the label's effects onto the wrong order; visible effects apply only while the
// origin is still the order on screen.
import type { CarrierCredential, PackContext } from "../../carriers/logic/carrier-types.js";
import { clampDimsToKleinpaket, DHL_KLEINPAKET_CODE, DHL_SOFT_FORMAT_CODES } from "../../carriers/logic/dhl-products.js";
import { isOttoShop } from "../../carriers/logic/label-format.js";
import type { Carton } from "../../logic/cartons.js";
import type { Dims } from "../../logic/line-weight.js";
import type { LineItem, OrderRecord } from "../../logic/order-record.js";
import { orderShopType } from "../../logic/order-shippable.js";
import { selectedLines, type PackLine } from "../../logic/pack-lines.js";
import { LABEL_TEXTS } from "./label-texts.js";

/** The shipment as the carrier card and the other cards describe it when the run starts. */
export interface ShipmentChoice {
  credential: CarrierCredential;
  service: string | null;
  extraServices: readonly string[];
  produktcode: string | null;
  dimsMm: Dims | null;
  carton: Carton | null;
  /** The dimensions are a bag's flat size, unchanged. */
  flatBagDims: boolean;
  /** The card moved from a soft-format product to a parcel. */
  cameFromSoftFormat: boolean;
  parcelReason: string | null;
}

export interface LabelOrigin extends ShipmentChoice {
  orderId: string;
  /** A copy: later changes of the view's order do not reach the run. */
  order: OrderRecord;
  /** The very lines object on screen when the run started (the activity test compares it). */
  lines: readonly PackLine[];
  readOnly: boolean;
  carrierCode: string;
  warehouseId: string | null;
  weightG: number | null;
  automatic: boolean;
  /** Print right away: an automatic run, or the label profile prints automatically. */
  autoPrint: boolean;
  /** The station prints DHL labels as ZPL (desktop host, label printer with format "zpl"). */
  zplLabels: boolean;
}

export interface OriginInput extends ShipmentChoice {
  order: OrderRecord;
  lines: readonly PackLine[];
  readOnly: boolean;
  warehouseId: string | null;
  weightG: number | null;
  automatic: boolean;
  profileAutoPrint: boolean;
  zplLabels: boolean;
}

export function freezeOrigin(input: OriginInput): LabelOrigin {
  const { profileAutoPrint, ...rest } = input;
  return {
    ...rest,
    orderId: String(input.order.id),
    order: JSON.parse(JSON.stringify(input.order)) as OrderRecord,
    carrierCode: input.credential.carrierCode.trim().toLowerCase(),
    extraServices: [...input.extraServices],
    autoPrint: input.automatic || profileAutoPrint,
  };
}

/** What the pack view shows now. */
export interface ViewNow {
  shown: boolean;
  readOnly: boolean;
  orderId: string | null;
  lines: readonly PackLine[] | null;
}

/** The run's visible effects apply only to the very order on screen: same mode, same order, same lines object. */
export function originActive(origin: LabelOrigin, now: ViewNow): boolean {
  return now.shown && now.readOnly === origin.readOnly && now.orderId === origin.orderId && now.lines === origin.lines;
}

function isSoftFormat(service: string | null): boolean {
  return service !== null && DHL_SOFT_FORMAT_CODES.has(service.trim().toUpperCase());
}

/** Bag flat dimensions for a DHL soft-format product: DHL would refuse the flat width, so each edge is capped. */
function shippedDims(origin: LabelOrigin): Dims | null {
  if (origin.carrierCode === "dhl" && origin.flatBagDims && isSoftFormat(origin.service)) return clampDimsToKleinpaket(origin.dimsMm);
  return origin.dimsMm;
}

/** The selected lines as copies of their order lines, each with the quantity this label ships. */
function shippedLineItems(lines: readonly PackLine[]): LineItem[] {
  return selectedLines(lines).map((line) => ({ ...line.li, quantity: line.want }));
}

/** The adapters' input for this shipment. */
export function buildPackContext(origin: LabelOrigin): PackContext {
  const dhl = origin.carrierCode === "dhl";
  const shopType = orderShopType(origin.order) || null;
  return {
    orderId: origin.orderId,
    order: origin.order,
    credential: origin.credential,
    ...(origin.weightG !== null && origin.weightG > 0 ? { weightG: origin.weightG } : {}),
    dimensions: shippedDims(origin),
    service: origin.service,
    extraServices: origin.extraServices,
    produktcode: origin.carrierCode === "pakajo" ? origin.produktcode : null,
    warehouseId: origin.warehouseId,
    shopType,
    lineItems: shippedLineItems(origin.lines),
    labelFormat: dhl && origin.zplLabels ? "zpl2" : null,
    includeReturnLabel: dhl && isOttoShop(shopType),
  };
}

/** The extra sentence for a DHL Kleinpaket whose dimensions are still a bag's flat size; "" otherwise. */
export function bagSentence(origin: LabelOrigin): string {
  const kleinpaket = origin.service !== null && origin.service.trim().toUpperCase() === DHL_KLEINPAKET_CODE;
  return origin.carrierCode === "dhl" && kleinpaket && origin.flatBagDims ? LABEL_TEXTS.bagSentence : "";
}

/** The note for a DHL parcel chosen instead of a soft format, or null. */
export function parcelReasonOf(origin: LabelOrigin): string | null {
  const reason = (origin.parcelReason ?? "").trim();
  if (origin.carrierCode !== "dhl" || isSoftFormat(origin.service) || !origin.cameFromSoftFormat || reason === "") return null;
  return reason;
}
