// The order info card of the pack view ("Lieferadresse"): channel or shop, customer, shipping
// method, marketplace badges, the address in one line with the problems a carrier would refuse,
// "✏ Adresse anpassen", and for an Amazon FBA order the banner that it is not packed here.
import { h } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import { addressProblems, CHECKED_CARRIERS, openAddressDialog } from "../address/index.js";
import { isAmazonFbaOrder } from "../logic/amazon-meta.js";
import { orderExpressSignal } from "../logic/express-meta.js";
import { isKauflandOrder, marketplaceLogo } from "../logic/marketplace-logo.js";
import type { OrderRecord } from "../logic/order-record.js";
import { addressLineText, kauflandSkuText, marketplaceBadges, NO_ADDRESS, shippingMethodText } from "../logic/order-info-texts.js";
import { orderSalesChannel } from "../logic/sales-channel.js";
import { receiverText, shownOrderNumber } from "./pack-header.js";
import { fachHintInfo } from "../carts/index.js";

function channelLine(order: OrderRecord, shop: string): HTMLElement {
  const channel = orderSalesChannel(order);
  const logo = marketplaceLogo(order);
  if (!channel)
    return h("div", { class: "pack-info-channel" }, logo ? h("img", { class: "pack-logo", src: logo.src, alt: "" }) : null, shop || logo?.label || "—");
  return h(
    "div",
    { class: "pack-info-channel" },
    h("img", { class: ["pack-logo", channel.wide ? "is-wide" : null], src: channel.src, alt: "" }),
    h("span", null, channel.label),
    channel.externalNumber ? h("span", { class: "pack-info-faint" }, channel.externalNumber) : null,
    channel.conflict ? h("span", { class: "badge badge-warn", title: "Widersprüchliche Herkunftsmerkmale — bitte prüfen" }, "Konflikt") : null,
    shop ? h("span", { class: "pack-info-faint" }, ` · über ${shop}`) : null,
  );
}

function problemList(order: OrderRecord): HTMLElement | null {
  const problems = addressProblems(order);
  if (problems.length === 0) return null;
  return h(
    "ul",
    { class: "pack-address-problems", role: "alert" },
    ...problems.map((problem) =>
      h("li", null, problem.message, problem.carriers.length < CHECKED_CARRIERS.length ? ` (${problem.carriers.map((c) => c.toUpperCase()).join(", ")})` : ""),
    ),
  );
}

export interface OrderInfoOptions {
  readOnly: boolean;
  shop: string;
  now: number;
  /** The address was saved: the view goes on with the changed order. */
  onAddressSaved(order: OrderRecord): void;
}

export function orderInfoCard(life: Lifetime, order: OrderRecord, options: OrderInfoOptions): HTMLElement {
  const { badges, references } = marketplaceBadges(order, options.now);
  const address = addressLineText(order);
  const edit = () =>
    openAddressDialog({
      order,
      lifetime: life,
      onSaved: (saved) => options.onAddressSaved({ ...order, shipping_address: JSON.stringify(saved) }),
    });
  return h(
    "section",
    { class: "queue-card pack-card pack-info-card" },
    h(
      "h3",
      { class: "pack-card-title" },
      "Lieferadresse",
      h("span", { class: "pack-info-faint" }, `Auftrag ${shownOrderNumber(order)}`),
      orderExpressSignal(order) ? h("span", { class: "queue-flag flag-express" }, "⚡ Express") : null,
    ),
    channelLine(order, options.shop),
    fachHintInfo(order),
    h("div", { class: "pack-info-customer" }, receiverText(order)),
    isKauflandOrder(order) ? h("div", { class: "pack-info-faint pack-info-mono" }, kauflandSkuText(order)) : null,
    shippingMethodText(order) ? h("div", { class: "pack-info-shipping" }, shippingMethodText(order)) : null,
    badges.length > 0
      ? h(
          "div",
          { class: "pack-info-badges" },
          badges.map((badge) => h("span", { class: ["badge", `tone-${badge.tone}`], title: badge.title }, badge.text)),
        )
      : null,
    references ? h("div", { class: "pack-info-faint" }, references) : null,
    h("address", { class: ["pack-address", address ? null : "is-missing"] }, address ?? NO_ADDRESS),
    problemList(order),
    options.readOnly
      ? null
      : h(
          "div",
          { class: "pack-address-actions" },
          h("button", { type: "button", class: "ghost pack-edit-address", lifetime: life, onclick: edit }, "✏ Adresse anpassen"),
        ),
    isAmazonFbaOrder(order)
      ? h(
          "div",
          { class: "pack-fba-banner", role: "status" },
          h("strong", null, "Amazon FBA: "),
          "Diesen Auftrag versendet Amazon aus dem eigenen Lager. Hier nicht packen — ein Label gibt es dafür nicht.",
        )
      : null,
  );
}
