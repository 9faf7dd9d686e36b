// The DHL contract's answer turned into the one label result. ZPL labels are rewritten to the
// station's 4 × 6 geometry, so the decoding of base64 happens here, beside the adapters.
import { isRecord } from "../../../core/records.js";
import type { LabelResult } from "./logic/carrier-types.js";
import { looksLikeRawZpl, PDF_MIME, withDhl4x6Geometry } from "./logic/label-format.js";
import { textOrNull } from "./logic/label-result.js";
import { base64ToUtf8, utf8ToBase64 } from "./label-text.js";

function firstEntry(list: unknown): Record<string, unknown> {
  return Array.isArray(list) && isRecord(list[0]) ? list[0] : {};
}

/** Raw ZPL as it comes, base64 decoded first; data that decodes to nothing usable gives no ZPL. */
function zplText(labelData: string): string | null {
  if (looksLikeRawZpl(labelData)) return labelData;
  try {
    return textOrNull(base64ToUtf8(labelData.trim()));
  } catch {
    return null;
  }
}

/** One parcel per packing job: the first shipping label of `data`, and the first return label. */
export function normalizeDhlLabel(answer: unknown): LabelResult {
  const data = isRecord(answer) && isRecord(answer.data) ? answer.data : {};
  const label = firstEntry(data.shipping_labels);
  const returnLabel = firstEntry(data.return_labels);
  const labelData = textOrNull(label.label_data);
  const isZpl =
    String(label.label_format ?? "")
      .trim()
      .toUpperCase() === "ZPL2";
  const zpl = isZpl && labelData ? zplText(labelData) : null;
  return {
    trackingNumber: textOrNull(label.tracking_number),
    labelBase64: isZpl ? null : labelData,
    format: isZpl ? "zpl2" : "pdf",
    labelMime: isZpl ? null : PDF_MIME,
    zpl: zpl === null ? null : utf8ToBase64(withDhl4x6Geometry(zpl)),
    returnLabelBase64: textOrNull(returnLabel.label_data),
    returnTracking: textOrNull(returnLabel.tracking_number),
    carrier: "dhl",
    raw: answer,
  };
}
