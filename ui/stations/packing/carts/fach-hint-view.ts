// The compartment hint of the pack view: compact in the header, highlighted in the order card.
import { h } from "../../../core/kit/index.js";
import type { OrderRecord } from "../logic/order-record.js";
import { cartJob } from "./cart-job.js";
import { fachHintFor, fachHintText } from "./logic/fach-hint.js";
import { readyHandoffs } from "./ready-carts.js";

/** Where the order lies on a cart now, or null without evidence. */
function hintText(order: OrderRecord): string | null {
  const hint = fachHintFor(order, cartJob(), readyHandoffs());
  const text = hint ? fachHintText(hint) : "";
  return text === "" ? null : text;
}

export function fachHintHeader(order: OrderRecord): HTMLElement | null {
  const text = hintText(order);
  return text ? h("div", { class: "pack-fach-hint", title: "Packwagen" }, `📦 ${text}`) : null;
}

export function fachHintInfo(order: OrderRecord): HTMLElement | null {
  const text = hintText(order);
  return text ? h("div", { class: "pack-fach-entnahme" }, `📦 Entnahme: ${text}`) : null;
}
