// A label found again for an order: the one stored with the order's shipment (for the read-only
// view of a shipped order), or wherever this station still keeps it.
import { getPersistedLabel, type LabelPayload } from "../../../devices/labels/label-store.js";
import { imageBase64ToPdfBase64 } from "../../../devices/labels/image-label.js";
import { labelSizePt } from "../../../devices/labels/label-pdf.js";
import { getStationProfile } from "../../../devices/printing/print-profile-store.js";
import { zplToBase64 } from "../../../devices/printing/print.js";
import type { Shipment } from "../carriers/logic/carrier-types.js";
import type { OrderRecord } from "../logic/order-record.js";
import { getShippedSession, type ShipmentDetails } from "../logic/shipped-session.js";
import { isImageLabelMime, looksLikeRawZpl } from "../carriers/logic/label-format.js";
import { chooseExistingOrderLabel, orderLabelRecord } from "./logic/order-label.js";

export interface LabelFromOrderOptions {
  /** The label profile's size, for an image label turned into a PDF page; default the station's. */
  size?: string;
}

/**
 * The label of the order's newest labelled shipment, ready to print: ZPL as Base64, an image as a
 * PDF page of the label size (the image stays when that fails: the dialog can still print it).
 */
export async function labelFromOrder(order: OrderRecord, { size }: LabelFromOrderOptions = {}): Promise<Shipment | null> {
  const record = orderLabelRecord(order);
  if (!record) return null;
  if (record.zpl && looksLikeRawZpl(record.zpl)) return { ...record, zpl: zplToBase64(record.zpl) };
  if (!record.labelBase64 || !isImageLabelMime(record.labelMime)) return record;
  try {
    const page = labelSizePt(size ?? getStationProfile("label").size);
    const pdf = await imageBase64ToPdfBase64(record.labelBase64, record.labelMime, { pageWidthPt: page.wPt, pageHeightPt: page.hPt });
    return { ...record, labelBase64: pdf, labelMime: "application/pdf", format: "pdf" };
  } catch {
    return record;
  }
}

function text(value: unknown): string | null {
  return typeof value === "string" && value.trim() !== "" ? value : null;
}

/** A kept label in the shipment's shape; the return label is never reprinted from here. */
export function shipmentOf(kept: LabelPayload | ShipmentDetails): Shipment {
  return {
    trackingNumber: text(kept.trackingNumber),
    labelBase64: text(kept.labelBase64),
    format: text(kept.format) ?? "pdf",
    labelMime: text(kept.labelMime) ?? "application/pdf",
    zpl: text(kept.zpl),
    returnLabelBase64: null,
    returnTracking: null,
  };
}

/**
 * The label of an already shipped order, from (in this order) this session's memory, the station's
 * label store and the order itself: the first printable one, else the first known (tracking only).
 * A source that fails counts as none.
 */
export async function findExistingOrderLabel(order: OrderRecord): Promise<Shipment | null> {
  const session = getShippedSession(order.id);
  const stored = await getPersistedLabel(String(order.id)).catch(() => null);
  const fromOrder = await labelFromOrder(order).catch(() => null);
  return chooseExistingOrderLabel([session ? shipmentOf(session) : null, stored ? shipmentOf(stored) : null, fromOrder]);
}
