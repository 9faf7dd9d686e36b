// Labels found again for an order that already left: the label stored with its newest shipment,
// and the choice among the places a label may still be kept (this session, the station's label
// store, the order).
import type { Shipment } from "../../carriers/logic/carrier-types.js";
import { isImageLabelMime, sniffLabelMime } from "../../carriers/logic/label-format.js";
import { fieldsOf, readList, type OrderRecord } from "../../logic/order-record.js";
import { firstNonBlank, parseDateValue, textOf, trimmedText } from "../../logic/order-values.js";

// The label store marks ZPL the same way.
const ZPL_LABEL_MIME = "application/x-zpl";

/** What `chooseExistingOrderLabel` looks at; every candidate source has these members. */
export interface LabelCandidate {
  labelBase64?: string | null;
  zpl?: string | null;
}

/** A label that can be printed: PDF or image data, or ZPL. */
export function hasPrintableOrderLabel(record: LabelCandidate | null | undefined): boolean {
  return Boolean(record) && (trimmedText(record!.labelBase64) !== "" || trimmedText(record!.zpl) !== "");
}

/** Candidates in priority order → the first printable one, else the first present one, else null. */
export function chooseExistingOrderLabel<T extends LabelCandidate>(records: readonly (T | null | undefined)[]): T | null {
  const present = records.filter((record): record is T => record !== null && record !== undefined);
  return present.find(hasPrintableOrderLabel) ?? present[0] ?? null;
}

function createdAtMs(fields: Record<string, unknown>): number {
  return parseDateValue(fields.created_at)?.getTime() ?? Number.NEGATIVE_INFINITY;
}

/**
 * The newest shipment of the order that carries label data (by `created_at`; one without counts
 * as oldest). Of equally old ones the later in the list wins: shipments are appended.
 */
export function latestLabelFulfillment(order: OrderRecord | null | undefined): Record<string, unknown> | null {
  let latest: Record<string, unknown> | null = null;
  for (const fulfillment of readList(order?.fulfillments)) {
    const fields = fieldsOf(fulfillment);
    if (trimmedText(fields.label_data) === "") continue;
    if (!latest || createdAtMs(fields) >= createdAtMs(latest)) latest = fields;
  }
  return latest;
}

/**
 * The label stored with the order's newest labelled shipment as a shipment record, or null. A ZPL
 * label ("zpl2") is kept in `zpl` as stored (text or Base64; the caller hands the printer Base64);
 * an image keeps its picture type (the caller converts it to a PDF page).
 */
export function orderLabelRecord(order: OrderRecord | null | undefined): Shipment | null {
  const fulfillment = latestLabelFulfillment(order);
  if (!fulfillment) return null;
  const data = textOf(fulfillment.label_data).trim();
  const storedFormat = trimmedText(fulfillment.label_format);
  const trackingNumber = firstNonBlank(fulfillment.tracking_number, fulfillment.trackingNumber) || null;
  const common = { trackingNumber, returnLabelBase64: null, returnTracking: null };
  if (storedFormat.toLowerCase() === "zpl2") return { ...common, labelBase64: null, zpl: data, labelMime: ZPL_LABEL_MIME, format: "zpl" };
  const labelMime = sniffLabelMime(data);
  return { ...common, labelBase64: data, zpl: null, labelMime, format: isImageLabelMime(labelMime) ? storedFormat || "pdf" : "pdf" };
}
