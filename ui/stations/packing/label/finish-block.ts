// The card "Abschluss" after a label: shipped with its tracking number, reprint and print
// adjustment, the delivery note, and the way on. The read-only view of a shipped order shows the
// same card with reprinting only (when a label is kept) and the way back.
import { badge, errorToast, h } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import type { Shipment } from "../carriers/logic/carrier-types.js";
import { hasPrintableOrderLabel } from "../label-output/logic/order-label.js";
import { FINISH_BLOCK_TEXTS } from "./logic/label-texts.js";
import { CART_FLOW_TEXTS, inCartContext } from "../carts/index.js";

export interface FinishBlockActions {
  reprint(shipment: Shipment): Promise<unknown>;
  adjustPrint(shipment: Shipment): void;
  deliveryNote(): Promise<unknown>;
  next(): void;
  /** "▣ Zur Übersicht" ("▣ Zurück zum Wagen" while a cart is unloaded), or in read-only mode "▣ Zurück zu Aufträge". */
  leave(): void;
}

function button(life: Lifetime, text: string, onClick: () => unknown, { primary = false, disabled = false, title = "" } = {}): HTMLButtonElement {
  const element = h("button", { type: "button", class: ["finish-block-button", primary ? "primary" : null], disabled, title: title || null }, text);
  element.addEventListener("click", () => void onClick(), { signal: life.signal });
  return element;
}

/** A click that prints runs once at a time; its failure shows under `title`. */
function once(work: () => Promise<unknown>, title: string): () => Promise<void> {
  let running = false;
  return async () => {
    if (running) return;
    running = true;
    try {
      await work();
    } catch (error) {
      errorToast(error, title);
    } finally {
      running = false;
    }
  };
}

export function finishBlock(life: Lifetime, shipment: Shipment, readOnly: boolean, actions: FinishBlockActions): HTMLElement {
  const texts = FINISH_BLOCK_TEXTS;
  const printable = hasPrintableOrderLabel(shipment);
  const noLabel = printable ? {} : { disabled: true, title: texts.noStoredLabel };
  const reprint = once(() => actions.reprint(shipment), texts.reprintTitle);
  const buttons = readOnly
    ? [
        button(life, texts.reprintShipped, reprint, { primary: true, ...noLabel }),
        button(life, texts.adjust, () => actions.adjustPrint(shipment), noLabel),
        button(life, texts.deliveryNote, () => {}, { disabled: true }),
        button(life, texts.next, () => {}, { disabled: true }),
        button(life, texts.backToOrders, actions.leave),
      ]
    : [
        button(life, texts.reprint, reprint, noLabel),
        button(life, texts.adjust, () => actions.adjustPrint(shipment), noLabel),
        button(life, texts.deliveryNote, once(actions.deliveryNote, texts.deliveryNoteTitle)),
        button(life, texts.next, actions.next, { primary: true }),
        button(life, inCartContext() ? CART_FLOW_TEXTS.backToCart : texts.overview, actions.leave),
      ];
  return h(
    "section",
    { class: "queue-card pack-card finish-block", role: "region", "aria-label": texts.title },
    h("h3", { class: "pack-card-title" }, texts.title),
    h(
      "div",
      { class: "finish-block-state" },
      badge(texts.shipped, "finish-block-badge"),
      h("span", { class: "finish-block-tracking" }, shipment.trackingNumber ? `Tracking ${shipment.trackingNumber}` : texts.noTracking),
    ),
    printable || !readOnly ? null : h("p", { class: "finish-block-hint" }, texts.noStoredLabel),
    h("div", { class: "finish-block-actions" }, ...buttons),
  );
}
