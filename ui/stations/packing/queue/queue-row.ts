// One row of the pack queue (70 px, fixed) and the header row of a bundle. Texts come from the
// fact; only the stock cell is filled later by the stock service.
import { fmtDate, h } from "../../../core/kit/index.js";
import { marketplaceLogo, type MarketplaceLogo } from "../logic/marketplace-logo.js";
import type { OrderRecord } from "../logic/order-record.js";
import type { BundleHeader } from "../logic/queue-entries.js";
import type { QueueFact } from "../logic/queue-fact.js";
import { SKIP_ALERT } from "../logic/queue-segments.js";
import { ageText, countdownText, dueBucket } from "../logic/queue-time.js";
import { isThirdCountry } from "../logic/queue-zones.js";

export interface RowContext {
  now: number;
  holdLabel: (fact: QueueFact) => string;
  /** The stock cell, or null without a station warehouse (no column). */
  stockCell: ((order: OrderRecord) => HTMLElement) | null;
  orderOf: (id: string) => OrderRecord | undefined;
  open: (fact: QueueFact) => void;
}

const isoOf = (ms: number) => new Date(ms).toISOString();
const flag = (text: string, kind: string, title?: string) => h("span", { class: ["queue-flag", `flag-${kind}`], title }, text);
const cell = (kind: string, main: HTMLElement | string, sub: (HTMLElement | string | null)[]) =>
  h("div", { class: ["queue-cell", `queue-${kind}`] }, h("div", { class: "queue-main" }, main), h("div", { class: "queue-sub" }, ...sub));

function dueCell(fact: QueueFact, now: number): HTMLElement {
  if (fact.deadline === null) return cell("due", "ohne Frist", [fact.createdAt > 0 ? `Eingang ${ageText(fact.createdAt, now)}` : null]);
  return cell("due", countdownText(fact.deadline, now), [`bis ${fmtDate(isoOf(fact.deadline))}`]);
}

function orderCell(fact: QueueFact, context: RowContext): HTMLElement {
  const flags = [
    fact.held ? flag("Gesperrt", "held", context.holdLabel(fact)) : null,
    fact.skips >= SKIP_ALERT ? flag(`${fact.skips}× übersprungen`, "skipped") : null,
    fact.express ? flag("⚡ Express", "express") : null,
    fact.partial ? flag("Teilversand", "partial") : null,
  ];
  return cell("order", h("span", { class: "queue-number" }, fact.number, ...flags), [fact.createdAt > 0 ? fmtDate(isoOf(fact.createdAt)) : "—"]);
}

// The logo of an order reads its tags and note attributes (JSON); a list change draws rows of the
// same records again, so it is read once per order record (records are replaced, never changed).
const logos = new WeakMap<OrderRecord, MarketplaceLogo | null>();
function logoOf(order: OrderRecord): MarketplaceLogo | null {
  let logo = logos.get(order);
  if (logo === undefined) logos.set(order, (logo = marketplaceLogo(order)));
  return logo;
}

function channelCell(fact: QueueFact, order: OrderRecord | undefined): HTMLElement {
  const logo = order ? logoOf(order) : null;
  const main = logo
    ? h("span", { class: ["queue-logo", logo.wide ? "is-wide" : null] }, h("img", { src: logo.src, alt: logo.label, loading: "lazy" }))
    : fact.channel;
  const sub = [logo?.label, fact.shop].filter((text): text is string => Boolean(text) && text !== "—");
  return cell("channel", main, [sub.join(" · ") || "—"]);
}

function recipientCell(fact: QueueFact): HTMLElement {
  const place = [fact.zip, fact.city].filter(Boolean).join(" ");
  const where = [place, fact.country].filter(Boolean).join(" · ");
  return cell("recipient", fact.customer, [
    where || "—",
    isThirdCountry(fact.country) ? flag("Zoll", "customs") : null,
    fact.packstation ? flag("Packstation", "locker") : null,
    fact.addressIncomplete ? flag("Adresse prüfen", "address") : null,
  ]);
}

function contentCell(fact: QueueFact): HTMLElement {
  const more = fact.positions > 1 ? ` +${fact.positions - 1} weitere` : "";
  const positions = `${fact.positions} ${fact.positions === 1 ? "Position" : "Positionen"}`;
  const sub = [positions, `${fact.units} Stück`, fact.shipping].filter(Boolean).join(" · ");
  return cell("content", `${fact.firstQty} × ${fact.firstTitle || "—"}${more}`, [sub]);
}

export function queueRow(fact: QueueFact, grouped: boolean, context: RowContext): HTMLElement {
  const order = context.orderOf(fact.id);
  const bucket = dueBucket(fact.deadline, context.now);
  const open = () => context.open(fact);
  return h(
    "div",
    {
      class: ["queue-row", `due-${bucket}`, grouped ? "is-grouped" : null, fact.held ? "is-held" : null],
      role: "row",
      dataset: { orderId: fact.id },
      onclick: open,
    },
    dueCell(fact, context.now),
    orderCell(fact, context),
    channelCell(fact, order),
    recipientCell(fact),
    contentCell(fact),
    context.stockCell && order
      ? h("div", { class: ["queue-cell", "queue-stock"] }, context.stockCell(order))
      : context.stockCell
        ? h("div", { class: "queue-cell" })
        : null,
    h(
      "div",
      { class: ["queue-cell", "queue-action"] },
      h(
        "button",
        {
          type: "button",
          class: "primary queue-open",
          onclick: (event: Event) => {
            event.stopPropagation();
            open();
          },
        },
        "Packen ›",
      ),
    ),
  );
}

export function bundleRow(entry: BundleHeader): HTMLElement {
  return h(
    "div",
    { class: "queue-row queue-bundle", role: "row", dataset: { sku: entry.sku } },
    h("div", { class: "queue-bundle-count" }, `${entry.count} ×`),
    h(
      "div",
      { class: "queue-bundle-text" },
      h("div", { class: "queue-main" }, entry.title, " ", h("span", { class: "queue-sku" }, entry.sku)),
      h("div", { class: "queue-sub" }, `${entry.units} Stück · gleiche Artikel am Stück packen`),
    ),
  );
}
