// Shows a document (label, delivery note) in a dialog with the operating system's print dialog
// behind "⎙ Erneut drucken": a PDF in an embedded frame, a picture label as a picture.
import { h, openModal, toast } from "../../../core/kit/index.js";
import { createLifetime } from "../../../core/kit/lifetime.js";
import { tieModal } from "../../../core/kit/modal-lifetime.js";
import type { Shipment } from "../carriers/logic/carrier-types.js";
import { isImageLabelMime, sniffLabelMime } from "../carriers/logic/label-format.js";
import { base64ToBlob } from "../carriers/label-text.js";

/** After the document has loaded: earlier, the print dialog would print an empty frame. */
export const AUTO_PRINT_DELAY_MS = 250;
/** The document URL outlives the dialog a little, for a print job still reading it. */
export const URL_RELEASE_DELAY_MS = 60_000;

export interface PdfModalOptions {
  /** "Label", "Lieferschein": names the document in the failure texts. */
  kind: string;
  title: string;
  base64: string | null | undefined;
  mime?: string | null;
  /** Opens the print dialog by itself once the document is shown. */
  automatic?: boolean;
  /** Nothing is shown once this fails (the packer moved on). Default: always. */
  isActive?: () => boolean;
}

export interface ShowLabelOptions {
  automatic: boolean;
  isActive?: () => boolean;
}

const always = () => true;

export function showPdfModal({ kind, title, base64, mime, automatic = false, isActive = always }: PdfModalOptions): void {
  if (!base64 || base64.trim() === "") {
    if (isActive()) toast(`Kein ${kind}-PDF im Response.`, { type: "warn" });
    return;
  }
  const imageMime = isImageLabelMime(mime) ? mime! : sniffLabelMime(base64);
  if (isImageLabelMime(imageMime)) {
    if (isActive()) showImage(title, `data:${imageMime};base64,${base64.trim()}`, automatic);
    return;
  }
  let url: string;
  try {
    url = URL.createObjectURL(base64ToBlob(base64.trim()));
  } catch {
    if (isActive()) toast(`${kind}-PDF konnte nicht dekodiert werden.`, { type: "error" });
    return;
  }
  if (!isActive()) {
    URL.revokeObjectURL(url);
    return;
  }
  showFrame(title, url, automatic);
}

/** The shipping label in the print dialog; a label with neither PDF nor picture says so. */
export function showLabel(shipment: Shipment, { automatic, isActive = always }: ShowLabelOptions): void {
  if (!shipment.labelBase64 || shipment.labelBase64.trim() === "") {
    if (isActive()) toast("Kein Label-PDF im Response — Tracking wurde trotzdem angelegt.", { type: "warn" });
    return;
  }
  showPdfModal({
    kind: "Label",
    title: `Label — ${shipment.trackingNumber || "Versand"}`,
    base64: shipment.labelBase64,
    mime: shipment.labelMime,
    automatic,
    isActive,
  });
}

function showFrame(title: string, url: string, automatic: boolean): void {
  const life = createLifetime();
  const frame = h("iframe", { class: "pdf-frame", src: url, title });
  const print = () => {
    try {
      frame.contentWindow!.print();
    } catch {
      window.open(url, "_blank");
    }
  };
  if (automatic) frame.addEventListener("load", () => void life.setTimeout(print, AUTO_PRINT_DELAY_MS), { once: true, signal: life.signal });
  const modal = openModal({
    title,
    wide: true,
    body: frame,
    actions: [
      { label: "⎙ Erneut drucken", class: "primary", onClick: print },
      { label: "Schließen", class: "ghost" },
    ],
    onClose: () => setTimeout(() => URL.revokeObjectURL(url), URL_RELEASE_DELAY_MS),
  });
  tieModal(modal, life);
}

/** A picture label prints with the view's own print command; the print styles show only the dialog's picture. */
function showImage(title: string, source: string, automatic: boolean): void {
  const life = createLifetime();
  const picture = h("img", { class: "label-image", src: source, alt: title });
  const print = () => window.print();
  if (automatic) picture.addEventListener("load", () => void life.setTimeout(print, AUTO_PRINT_DELAY_MS), { once: true, signal: life.signal });
  const modal = openModal({
    title,
    wide: true,
    body: h("div", { class: "label-image-print" }, picture),
    actions: [
      { label: "⎙ Erneut drucken", class: "primary", onClick: print },
      { label: "Schließen", class: "ghost" },
    ],
  });
  tieModal(modal, life);
}
