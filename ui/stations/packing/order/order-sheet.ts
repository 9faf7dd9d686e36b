// The order sheet: one order read-only, as the base the pack flow builds on. Number, channel and
// shop, deadline, recipient and address with the problems a carrier would refuse, the lines, and
// the way back to the list (which reopens where the packer left it).
import type { Api } from "../../../core/api/api.js";
import { api as defaultApi } from "../../../core/api/api.js";
import { empty, errorToast, fmtDate, h, loading } from "../../../core/kit/index.js";
import { createLifetime, type Release } from "../../../core/kit/lifetime.js";
import type { ViewContext } from "../../../core/shell/view-contract.js";
import { fieldText, postcodeOf, readAddress } from "../../../core/addresses/logic/address-text.js";
import { addressProblems, autofillCountryOnOpen, CHECKED_CARRIERS, openAddressDialog } from "../address/index.js";
import { lineSkuInfo, wmsVariantId } from "../logic/line-codes.js";
import type { ImageKeys } from "../logic/pack-images.js";
import { imageLookups, lineImage } from "./line-image.js";
import { isKauflandOrder, marketplaceLogo } from "../logic/marketplace-logo.js";
import { isPackableLineItem, orderedQtyNet } from "../logic/order-lines.js";
import { readList, toOrderRecord, type OrderRecord } from "../logic/order-record.js";
import { orderShopType } from "../logic/order-shippable.js";
import { firstNonBlank, trimmedText } from "../logic/order-values.js";
import { productDisplayTitle } from "../logic/product-title.js";
import { countdownText } from "../logic/queue-time.js";
import { orderVersandBis } from "../logic/ship-deadline.js";
import { primaryShippingMethod } from "../logic/shipping.js";
import { orderExpressSignal } from "../logic/express-meta.js";

export interface OrderSheetDeps {
  api: Api;
  now: () => number;
}

export const DEFAULT_ORDER_SHEET_DEPS: OrderSheetDeps = { api: defaultApi, now: Date.now };

const row = (label: string, ...value: (HTMLElement | string)[]) => h("div", { class: "sheet-fact" }, h("dt", null, label), h("dd", null, ...value));

/** The address problems a carrier would refuse, named before any label is asked for. */
function problemList(order: OrderRecord): HTMLElement | null {
  const problems = addressProblems(order);
  if (problems.length === 0) return null;
  return h(
    "ul",
    { class: "sheet-problems", role: "alert" },
    ...problems.map((problem) =>
      h("li", null, problem.message, problem.carriers.length < CHECKED_CARRIERS.length ? ` (${problem.carriers.map((c) => c.toUpperCase()).join(", ")})` : ""),
    ),
  );
}

function addressBlock(order: OrderRecord): HTMLElement {
  const address = readAddress(order.shipping_address) ?? {};
  const name = fieldText(address, "name") || [fieldText(address, "first_name"), fieldText(address, "last_name")].filter(Boolean).join(" ");
  const lines = [
    name,
    fieldText(address, "company"),
    fieldText(address, "address1"),
    fieldText(address, "address2"),
    [postcodeOf(address), fieldText(address, "city")].filter(Boolean).join(" "),
    fieldText(address, "country_code") || fieldText(address, "country"),
  ].filter(Boolean);
  return h("address", { class: "sheet-address" }, ...lines.map((line) => h("div", null, line)));
}

function linesBlock(order: OrderRecord, lineImageOf: (keys: ImageKeys, alt: string) => HTMLElement): HTMLElement {
  const shopType = orderShopType(order);
  const kaufland = isKauflandOrder(order);
  const lines = readList(order.line_items).filter((line) => orderedQtyNet(line) > 0 && isPackableLineItem(line, shopType));
  if (lines.length === 0) return empty("Keine offenen Positionen.");
  return h(
    "ul",
    { class: "sheet-lines" },
    ...lines.map((line) => {
      const sku = lineSkuInfo(line, kaufland).sku;
      const title = productDisplayTitle(line, sku || "—");
      return h(
        "li",
        { class: "sheet-line" },
        lineImageOf({ variantId: wmsVariantId(line), code: sku, productId: null }, `${title} · SKU ${sku || "—"}`),
        h("span", { class: "sheet-line-qty" }, `${orderedQtyNet(line)} ×`),
        h(
          "span",
          { class: "sheet-line-text" },
          h("span", { class: "sheet-line-title" }, title),
          h("span", { class: "sheet-line-sku" }, sku ? `SKU ${sku}` : "ohne SKU"),
        ),
      );
    }),
  );
}

function deadlineText(order: OrderRecord, now: number): string {
  const deadline = orderVersandBis(order);
  return deadline ? `${countdownText(deadline.getTime(), now)} · bis ${fmtDate(deadline.toISOString())}` : "ohne Frist";
}

export function mountOrderSheet(root: HTMLElement, ctx: ViewContext, deps: OrderSheetDeps = DEFAULT_ORDER_SHEET_DEPS): Release {
  const life = createLifetime();
  const orderId = ctx.params.orderId ?? "";
  const back = h("button", { type: "button", class: "ghost sheet-back", lifetime: life, onclick: () => void ctx.navigate("pack") }, "‹ Zur Übersicht");
  const body = h("div", { class: "sheet-body" }, loading("Auftrag laden …"));
  root.replaceChildren(h("div", { class: "order-sheet" }, h("div", { class: "sheet-head" }, back), body));

  const lookups = imageLookups(deps.api, life.signal);
  const lineImageOf = (keys: ImageKeys, alt: string) => lineImage(life, deps.api, lookups, keys, alt);

  function editAddress(order: OrderRecord): void {
    openAddressDialog({ order, lifetime: life, onSaved: (address) => draw({ ...order, shipping_address: JSON.stringify(address) }) });
  }

  function draw(order: OrderRecord): void {
    const logo = marketplaceLogo(order);
    const number = firstNonBlank(order.order_number, order.shop_order_id) || order.id.slice(0, 8);
    const shipping = primaryShippingMethod(order.shipping_lines)?.title ?? "";
    body.replaceChildren(
      h(
        "section",
        { class: "queue-card sheet-card" },
        h("h2", { class: "sheet-number" }, `Auftrag ${number}`, orderExpressSignal(order) ? h("span", { class: "queue-flag flag-express" }, "⚡ Express") : ""),
        h(
          "dl",
          { class: "sheet-facts" },
          row(
            "Kanal / Shop",
            [logo?.label, trimmedText(order.shop_name) || trimmedText((order.shop as { name?: unknown } | null)?.name)].filter(Boolean).join(" · ") || "—",
          ),
          row("Frist", deadlineText(order, deps.now())),
          row("Versandart", shipping || "—"),
        ),
      ),
      h(
        "section",
        { class: "queue-card sheet-card sheet-address-card" },
        h("h3", null, "Lieferadresse"),
        addressBlock(order),
        problemList(order),
        h(
          "div",
          { class: "sheet-address-actions" },
          h("button", { type: "button", class: "ghost sheet-edit-address", onclick: () => editAddress(order) }, "✏ Lieferadresse anpassen"),
        ),
      ),
      h("section", { class: "queue-card sheet-card sheet-lines-card" }, h("h3", null, "Positionen"), linesBlock(order, lineImageOf)),
    );
  }

  deps.api.order(orderId, { signal: life.signal }).then(
    life.ifAlive((answer: unknown) => {
      const order = toOrderRecord((answer as { data?: unknown } | null)?.data);
      // A country written out by name gets its code at once (and on the server in the background).
      const filled = order ? autofillCountryOnOpen(order, { lifetime: life }) : null;
      if (order) draw(filled ? { ...order, shipping_address: filled } : order);
      else body.replaceChildren(empty("Auftrag nicht gefunden."));
    }),
    life.ifAlive((error: unknown) => {
      errorToast(error, "Auftrag");
      body.replaceChildren(empty("Auftrag konnte nicht geladen werden."));
    }),
  );
  return life.release;
}
