// The header band of the pack view: the way back, the order number with its copy button, shop and
// marketplace, recipient, deadline, shipping method, the status badges and the order's actions
// ("⚠ Problem melden" turns red after a mismatch and names the code).
import { copyButton, h } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import { readAddress, recipientName } from "../../../core/addresses/logic/address-text.js";
import { orderExpressSignal } from "../logic/express-meta.js";
import { marketplaceLogo } from "../logic/marketplace-logo.js";
import type { OrderRecord } from "../logic/order-record.js";
import { firstNonBlank, trimmedText } from "../logic/order-values.js";
import { orderNumberText } from "../logic/pack-preflight.js";
import { PACK_VIEW_TEXTS } from "../logic/pack-navigation.js";
import { countdownText, dueBucket } from "../logic/queue-time.js";
import { orderVersandBis } from "../logic/ship-deadline.js";
import { primaryShippingMethod } from "../logic/shipping.js";
import { fachHintHeader } from "../carts/index.js";

export interface HeaderActions {
  back(): void;
  reportProblem(): void;
  /** null when holds are not available here (read-only, no holds on the server). */
  hold: (() => void) | null;
  /** null in the read-only view. */
  next: (() => void) | null;
}

export interface PackHeader {
  readonly element: HTMLElement;
  /** The last mismatch's code turns the problem button red; null clears it. */
  setMismatch(code: string | null): void;
}

/** Order and shipment states as the station names them (the pack header and the shipped-orders archive). */
export const STATUS_TEXTS: Readonly<Record<string, string>> = {
  PENDING: "Offen",
  PENDING_PAYMENT: "Zahlung offen",
  COMPLETED: "Abgeschlossen",
  CANCELLED: "Storniert",
  REFUNDED: "Erstattet",
  UNSHIPPED: "Unversendet",
  UNFULFILLED: "Unversendet",
  PARTIALLY_SHIPPED: "Teilversendet",
  SHIPPED: "Versendet",
  FULFILLED: "Versendet",
  RETURNED: "Retoure",
};

const PROBLEM_TITLE = "Problem zu diesem Auftrag melden";

/** The number the packer knows: the order number, else the channel's own (Kaufland has no other), else the id's start. */
export function shownOrderNumber(order: OrderRecord): string {
  return firstNonBlank(order.order_number, order.shop_order_id) || orderNumberText(order);
}

/** The address name, else the customer. */
export function receiverText(order: OrderRecord): string {
  const named = recipientName(readAddress(order.shipping_address) ?? {});
  const customer = (order.customer ?? {}) as { first_name?: unknown; last_name?: unknown };
  return named || [trimmedText(customer.first_name), trimmedText(customer.last_name)].filter(Boolean).join(" ") || "—";
}

export function shopNameOf(order: OrderRecord, shopNames: ReadonlyMap<string, string>): string {
  const shop = (order.shop ?? {}) as { name?: unknown };
  return firstNonBlank(order.shop_name, shop.name, shopNames.get(trimmedText(order.shop_id)));
}

function fact(label: string, value: HTMLElement | string, extraClass?: string): HTMLElement {
  return h("div", { class: ["pack-fact", extraClass] }, h("span", { class: "pack-fact-label" }, label), h("span", { class: "pack-fact-value" }, value));
}

function statusBadges(order: OrderRecord): HTMLElement[] {
  return [order.status, order.fulfillment_status]
    .map((code) => trimmedText(code).toUpperCase())
    .filter((code) => code !== "")
    .map((code) => h("span", { class: "badge pack-status", title: code }, STATUS_TEXTS[code] ?? code));
}

export function packHeader(
  life: Lifetime,
  order: OrderRecord,
  options: { readOnly: boolean; shopNames: ReadonlyMap<string, string>; now: number; actions: HeaderActions },
): PackHeader {
  const { readOnly, actions } = options;
  const number = shownOrderNumber(order);
  const logo = marketplaceLogo(order);
  const shop = shopNameOf(order, options.shopNames);
  const deadline = orderVersandBis(order);
  const due = deadline
    ? h("span", { dataset: { due: dueBucket(deadline.getTime(), options.now) } }, countdownText(deadline.getTime(), options.now))
    : "ohne Frist";
  const button = (label: string, cls: string, onclick: () => void, title?: string) =>
    h("button", { type: "button", class: cls, lifetime: life, onclick, title }, label);
  const problem = button("⚠ Problem melden", "ghost pack-problem", actions.reportProblem, PROBLEM_TITLE);

  const element = h(
    "header",
    { class: "pack-header" },
    button("‹ Zurück", "ghost pack-back", actions.back),
    h(
      "div",
      { class: "pack-title" },
      h("h2", { class: "pack-number" }, `Auftrag ${number}`),
      copyButton(number, "Auftragsnummer kopieren"),
      logo ? h("img", { class: ["pack-logo", logo.wide ? "is-wide" : null], src: logo.src, alt: logo.label, title: logo.label }) : null,
      h("span", { class: "pack-shop" }, shop || logo?.label || ""),
    ),
    h(
      "div",
      { class: "pack-facts" },
      fact("Empfänger", receiverText(order), "pack-recipient"),
      fact("Fällig", due),
      fact("Versandart", primaryShippingMethod(order.shipping_lines)?.title || "—"),
      fachHintHeader(order),
    ),
    h(
      "div",
      { class: "pack-badges" },
      orderExpressSignal(order) ? h("span", { class: "queue-flag flag-express" }, "⚡ EXPRESS") : null,
      ...statusBadges(order),
      readOnly ? h("span", { class: "badge pack-readonly-badge" }, PACK_VIEW_TEXTS.readOnlyBadge) : null,
    ),
    h(
      "div",
      { class: "pack-actions" },
      problem,
      actions.hold ? button("Sperren", "ghost pack-hold", actions.hold) : null,
      actions.next ? button("▸ Nächster Auftrag", "pack-next", actions.next, "Auftrag überspringen (F2)") : null,
    ),
  );

  return {
    element,
    setMismatch(code) {
      problem.classList.toggle("is-alert", code !== null);
      problem.title = code === null ? PROBLEM_TITLE : `Abweichung „${code}“ als Problem melden`;
    },
  };
}
