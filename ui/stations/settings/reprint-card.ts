// The card for reprinting the label of a storage place or box whose sign was torn off or became
// unreadable: kind, code (typed or scanned), count, a live preview, and printing on the label
// printer of the "label" profile.
import { clear, guard, h, toast } from "../../core/kit/index.js";
import type { Lifetime } from "../../core/kit/lifetime.js";
import { onStationScan } from "../../core/scanner/scan-events.js";
import { bindHidScanField } from "../../core/scanner/scan-field.js";
import { isDesktopHost, printRaw, zplToBase64 } from "../../devices/printing/print.js";
import { getStationProfile } from "../../devices/printing/print-profile-store.js";
import { boxSideLabelsZpl, LABEL_KINDS, labelCodeProblem, labelCopies, locationLabelZpl } from "../../devices/labels/logic/location-labels.js";
import { qrSvg } from "../../devices/labels/qr.js";

const PREVIEW_QR_SIZE = 110;

/** The card; its scanner captures end with `life`. */
export function reprintCard(life: Lifetime): HTMLElement {
  const kindSelect = h(
    "select",
    { name: "kind", onChange: () => refresh() },
    LABEL_KINDS.map((kind) => h("option", { value: kind.id }, kind.title)),
  );
  const codeInput = h("input", { type: "text", name: "code", autocomplete: "off", dataset: { scan: "1" }, onInput: () => refresh() });
  const countInput = h("input", {
    type: "number",
    name: "count",
    min: "1",
    max: "99",
    step: "1",
    value: "1",
    inputMode: "numeric",
    onChange: () => (countInput.value = String(labelCopies(countInput.value))),
  });
  const preview = h("div", { class: "label-preview", "aria-live": "polite" });
  const printButton = h("button", { type: "button", class: "primary", onClick: guard(() => printLabels(false), { title: "Etikett" }) }, "⎙ Etikett drucken");
  const sidesButton = h(
    "button",
    { type: "button", title: "Vier Etiketten, eins je Seite der Box", onClick: guard(() => printLabels(true), { title: "Etikett" }) },
    "⎙ Alle 4 Seiten",
  );

  const takeScan = (code: string) => {
    codeInput.value = code;
    refresh();
  };
  life.add(bindHidScanField(codeInput, takeScan));
  life.add(onStationScan(takeScan));

  function refresh(): void {
    const kind = LABEL_KINDS.find((info) => info.id === kindSelect.value) ?? LABEL_KINDS[0];
    codeInput.placeholder = kind.hint;
    sidesButton.hidden = kind.id !== "box";
    const code = codeInput.value.trim();
    const problem = labelCodeProblem(code);
    clear(preview);
    if (code === "") preview.append(h("div", { class: "label-preview-empty" }, "Code eingeben oder scannen — die Vorschau erscheint hier."));
    else if (problem) preview.append(h("div", { class: "label-preview-problem", role: "alert" }, problem));
    else {
      preview.append(
        h("div", { class: "label-preview-qr", html: qrSvg(code, { size: PREVIEW_QR_SIZE }) }),
        h("div", { class: "label-preview-text" }, h("div", { class: "label-preview-kind" }, kind.title), h("div", { class: "label-preview-code" }, code)),
      );
    }
  }

  async function printLabels(allSides: boolean): Promise<void> {
    const code = codeInput.value.trim();
    const problem = labelCodeProblem(code);
    if (problem) {
      toast(problem, { type: "warn", title: "Etikett" });
      return;
    }
    if (!isDesktopHost()) {
      toast("Drucken nur in der Desktop-App möglich.", { type: "warn" });
      return;
    }
    const profile = getStationProfile("label");
    if (!profile.printer || profile.format !== "zpl") {
      toast("Etiketten gehen an den Etikettendrucker: im Profil „Versandlabel“ einen Drucker mit Format ZPL wählen.", { type: "warn" });
      return;
    }
    const zpl = allSides
      ? boxSideLabelsZpl({ code, size: profile.size })
      : locationLabelZpl({ kind: kindSelect.value, code, size: profile.size, copies: countInput.value });
    await printRaw(profile.printer, zplToBase64(zpl));
    toast(`${allSides ? "4 Box-Etiketten" : "Etikett"} ${code} an „${profile.printer}“ gesendet.`);
  }

  refresh();
  return h(
    "section",
    { class: "printer-card reprint-card" },
    h("header", { class: "printer-card-head" }, h("h3", null, "Regal-, Platz- oder Boxetikett nachdrucken")),
    h("p", { class: "printer-card-hint" }, "Schild abgerissen oder unleserlich? Alten Code scannen oder den Platz eintippen – Vorschau prüfen, drucken."),
    h(
      "div",
      { class: "printer-field-row" },
      h("label", { class: "printer-field" }, h("span", null, "Art"), kindSelect),
      h("label", { class: "printer-field code-field" }, h("span", null, "Code"), codeInput),
      h("label", { class: "printer-field copies-field" }, h("span", null, "Anzahl"), countInput),
    ),
    preview,
    h("div", { class: "printer-card-actions" }, printButton, sidesButton),
  );
}
