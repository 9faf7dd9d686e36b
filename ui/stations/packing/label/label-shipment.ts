// The shipment the station keeps of a booked label. An image label (Pakajo sends PNG) becomes a
// one-page PDF of the label profile's size at once, without loss, so it prints like any PDF
// label; when that fails the image stays and is printed through the dialog.
import { imageBase64ToPdfBase64 } from "../../../devices/labels/image-label.js";
import { labelSizePt } from "../../../devices/labels/label-pdf.js";
import type { LabelResult, Shipment } from "../carriers/logic/carrier-types.js";
import { isImageLabelMime } from "../carriers/logic/label-format.js";

function shipmentOfResult(result: LabelResult): Shipment {
  return {
    trackingNumber: result.trackingNumber,
    labelBase64: result.labelBase64,
    format: result.format || "pdf",
    labelMime: result.labelMime || "application/pdf",
    zpl: result.zpl,
    returnLabelBase64: result.returnLabelBase64,
    returnTracking: result.returnTracking,
  };
}

function isLabelResult(label: LabelResult | Shipment): label is LabelResult {
  return "raw" in label;
}

/** `labelSize` is the label profile's page size ("4x6", "A6", …). */
export async function shipmentOf(label: LabelResult | Shipment, labelSize: string): Promise<Shipment> {
  const shipment = isLabelResult(label) ? shipmentOfResult(label) : label;
  if (!shipment.labelBase64 || !isImageLabelMime(shipment.labelMime)) return shipment;
  try {
    const page = labelSizePt(labelSize);
    const pdf = await imageBase64ToPdfBase64(shipment.labelBase64, shipment.labelMime, { pageWidthPt: page.wPt, pageHeightPt: page.hPt });
    return { ...shipment, labelBase64: pdf, labelMime: "application/pdf", format: "pdf" };
  } catch (error) {
    console.warn("image label kept as image:", error);
    return shipment;
  }
}
