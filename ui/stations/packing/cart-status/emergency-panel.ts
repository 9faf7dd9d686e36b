// The emergency check under a stuck cart's row: the server's safety preview, and, when the server
// allows it, the scan of the cart, the audit reason, the empty confirmation and "Geprüft freigeben".
// The panel and its fields live as long as the check, so what was typed survives every redraw of
// the table around it.
import { appendChildren, badge, clear, guard, h } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import { bindHidScanField } from "../../../core/scanner/scan-field.js";
import { cartNumber, type CartRow } from "../carts/logic/cart-records.js";
import { emergencyReleaseConfirmationReady, REASON_MAX_LENGTH, type EmergencyPreview } from "./logic/emergency-check.js";

export interface EmergencyConfirmation {
  barcode: string;
  reason: string;
}

export interface EmergencyPanel {
  readonly element: HTMLElement;
  /** The preview arrived: null when the server sent nothing to show. */
  showPreview(preview: EmergencyPreview | null): void;
}

const tone = (good: boolean) => (good ? "cart-tone-ok" : "cart-tone-danger");

function pickedTable(preview: EmergencyPreview): HTMLElement {
  if (preview.pickedLines.length === 0) return h("p", { class: "cart-status-muted" }, "Keine gepickten Positionen gefunden.");
  return h(
    "table",
    { class: "cart-status-table cart-check-table" },
    h("thead", null, h("tr", null, h("th", { scope: "col" }, "Gepickter Artikel"), h("th", { scope: "col", class: "cart-num" }, "Menge"))),
    h(
      "tbody",
      null,
      preview.pickedLines.map((line) => h("tr", null, h("td", null, line.label), h("td", { class: "cart-num" }, line.quantity))),
    ),
  );
}

function ordersTable(preview: EmergencyPreview): HTMLElement {
  if (preview.affectedOrders.length === 0) return h("p", { class: "cart-status-muted" }, "Keine betroffenen Aufträge auflösbar.");
  return h(
    "table",
    { class: "cart-status-table cart-check-table" },
    h("thead", null, h("tr", null, h("th", { scope: "col" }, "Betroffener Auftrag"), h("th", { scope: "col" }, "Versandstatus"))),
    h(
      "tbody",
      null,
      preview.affectedOrders.map((order) => h("tr", null, h("td", null, order.label), h("td", null, badge(order.fulfillmentStatus, tone(order.closed))))),
    ),
  );
}

export function emergencyPanel(
  cart: CartRow,
  life: Lifetime,
  actions: { close(): void; release(confirmation: EmergencyConfirmation): Promise<void> },
): EmergencyPanel {
  const barcodeInput = h("input", {
    type: "text",
    class: "cart-check-barcode",
    autocomplete: "off",
    spellcheck: false,
    "aria-label": "Packwagen-Barcode scannen",
    dataset: { scan: "1" },
  });
  const reasonInput = h("input", {
    type: "text",
    class: "cart-check-reason",
    maxLength: REASON_MAX_LENGTH,
    placeholder: "Grund der Notfallfreigabe (Pflicht, 3–500 Zeichen)",
    "aria-label": "Audit-Grund",
  });
  const emptyTick = h("input", { type: "checkbox", class: "cart-check-empty" });
  let preview: EmergencyPreview | null = null;

  const releaseButton = h("button", { type: "button", class: "danger cart-check-release", disabled: true }, "Geprüft freigeben");
  const ready = () => emergencyReleaseConfirmationReady(preview, barcodeInput.value, emptyTick.checked, reasonInput.value);
  const syncReady = () => {
    if (!releaseButton.classList.contains("is-busy")) releaseButton.disabled = !ready();
  };
  releaseButton.addEventListener(
    "click",
    guard(
      async () => {
        if (!ready()) return;
        await actions.release({ barcode: barcodeInput.value.trim(), reason: reasonInput.value.trim() });
      },
      { title: "Notfallfreigabe" },
    ),
    { signal: life.signal },
  );
  for (const control of [barcodeInput, reasonInput, emptyTick]) {
    control.addEventListener("input", syncReady, { signal: life.signal });
    control.addEventListener("change", syncReady, { signal: life.signal });
  }
  life.add(
    bindHidScanField(barcodeInput, (code) => {
      barcodeInput.value = code;
      syncReady();
    }),
  );

  const content = h("div", { class: "cart-check-content" }, h("p", { class: "cart-status-muted", role: "status" }, "Sicherheitsprüfung läuft …"));
  const element = h(
    "section",
    { class: "cart-check", "aria-label": `Notfallfreigabe Wagen ${cartNumber(cart)}` },
    h(
      "div",
      { class: "cart-check-head" },
      h("strong", null, `Notfallfreigabe Wagen ${cartNumber(cart)}`),
      h("button", { type: "button", class: "ghost", onClick: () => actions.close(), lifetime: life }, "Prüfung schließen"),
    ),
    content,
  );

  function confirmationForm(barcode: string): HTMLElement {
    barcodeInput.placeholder = `Wagen scannen (${barcode})`;
    return h(
      "div",
      { class: "cart-check-form" },
      h(
        "p",
        null,
        "Der Server hat digitalen Inhalt, Wellenstatus und möglicherweise gepickte Aufträge geprüft. Jetzt den physischen Wagen kontrollieren und seinen Barcode scannen. Diese Freigabe verändert keinen Bestand.",
      ),
      h("label", { class: "field" }, h("span", { class: "field-label" }, "Packwagen-Barcode scannen"), barcodeInput),
      h("label", { class: "field" }, h("span", { class: "field-label" }, "Audit-Grund"), reasonInput),
      h("label", { class: "cart-check-tick" }, emptyTick, " Ich habe geprüft: Der Packwagen ist physisch vollständig leer."),
      h("div", { class: "cart-check-actions" }, releaseButton),
    );
  }

  return {
    element,
    showPreview(next) {
      preview = next;
      if (!next) {
        clear(content).append(h("p", { class: "cart-status-muted" }, "Sicherheitsprüfung lieferte keine Daten."));
        return;
      }
      appendChildren(clear(content), [
        h(
          "div",
          { class: "cart-check-badges" },
          badge(`${next.pickedQuantity} Stk gepickt`),
          badge(`${next.affectedOrders.length} Aufträge geprüft`, tone(next.canRelease)),
          badge(`Digitaler Inhalt: ${next.digitalContentsQuantity}`, tone(next.digitalContentsQuantity === 0)),
        ),
        pickedTable(next),
        ordersTable(next),
        next.blockers.length === 0
          ? null
          : h(
              "div",
              { class: "cart-check-blockers", role: "alert" },
              h("strong", null, "Freigabe weiterhin gesperrt:"),
              h(
                "ul",
                null,
                next.blockers.map((blocker) => h("li", null, blocker.message)),
              ),
            ),
        next.canRelease && next.cartBarcode ? confirmationForm(next.cartBarcode) : null,
      ]);
      syncReady();
    },
  };
}
