// "Druck einmalig anpassen": a single PDF label printed with other page settings (an old A4
// layout, a turned label). Nothing is written to the profile: normal printing stays as it was.
import { h, openModal, toast } from "../../../core/kit/index.js";
import { PRINT_SIZES } from "../../../devices/printing/logic/print-profiles.js";
import type { PdfPrintOverrides } from "../../../devices/printing/logic/print-settings.js";
import type { Shipment } from "../carriers/logic/carrier-types.js";
import { dispatchPrint, STATION_OUTPUT, type OutputDeps } from "./dispatch.js";
import { isImageLabelMime, sniffLabelMime } from "../carriers/logic/label-format.js";

export const NO_ADJUSTMENT_TEXT = "Für dieses Label ist keine PDF-Druckanpassung verfügbar.";

const SCALINGS = [
  { id: "fit", title: "Einpassen (empfohlen – alles bleibt sichtbar)" },
  { id: "fill", title: "Fläche ausfüllen (kann Labelinhalt abschneiden)" },
];
const ORIENTATIONS = [
  { id: "auto", title: "Automatisch" },
  { id: "0", title: "0°" },
  { id: "90", title: "90°" },
  { id: "180", title: "180°" },
  { id: "270", title: "270°" },
];

function choice(
  label: string,
  name: string,
  options: readonly { id: string; title: string }[],
  selected: string,
): { field: HTMLElement; select: HTMLSelectElement } {
  const select = h("select", { name }, ...options.map((option) => h("option", { value: option.id, selected: option.id === selected }, option.title)));
  return { field: h("label", { class: "field" }, h("span", { class: "field-label" }, label), select), select };
}

export function openPrintAdjustment(shipment: Shipment, { isActive }: { isActive?: () => boolean } = {}, deps: OutputDeps = STATION_OUTPUT): void {
  const label = shipment.labelBase64?.trim();
  if (!label || isImageLabelMime(sniffLabelMime(label))) {
    toast(NO_ADJUSTMENT_TEXT, { type: "warn" });
    return;
  }
  const size = choice("Zielgröße", "size", PRINT_SIZES, deps.profile("label").size);
  const scaling = choice("Anpassung", "scaling", SCALINGS, "fit");
  const orientation = choice("Ausrichtung", "orientation", ORIENTATIONS, "auto");
  const crop = h("input", { type: "checkbox", name: "cropWhitespace", checked: true });
  const body = h(
    "div",
    { class: "print-adjustment" },
    h("p", { class: "print-adjustment-note" }, "Diese Korrektur gilt nur für diesen Ausdruck. Das gespeicherte Druckerprofil bleibt unverändert."),
    size.field,
    scaling.field,
    orientation.field,
    h("label", { class: "adjust-check" }, crop, h("span", null, "Weiße Außenränder entfernen")),
  );
  openModal({
    title: "Druck einmalig anpassen",
    body,
    actions: [
      { label: "Abbrechen", class: "ghost" },
      {
        label: "⎙ Angepasst drucken",
        class: "primary",
        onClick: (close) => {
          const overrides: PdfPrintOverrides = {
            size: size.select.value,
            scaling: scaling.select.value,
            cropWhitespace: crop.checked,
            orientation: orientation.select.value,
          };
          close();
          return dispatchPrint({ automatic: false, includeReturnLabel: false, overrides, shipment, isActive }, deps);
        },
      },
    ],
  });
}
