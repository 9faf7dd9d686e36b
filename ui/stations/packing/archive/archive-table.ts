// The archive's table: one row per order, opened read-only by a click or Enter. The "Summe"
// column is drawn only for owners and administrators.
import { badge, fmtDate, fmtMoney, h } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import { readList, type OrderRecord } from "../logic/order-record.js";
import { trimmedText } from "../logic/order-values.js";
import { latestOrderShipmentAt } from "../logic/ship-state.js";
import { STATUS_TEXTS } from "../pack/pack-header.js";
import { archiveCustomer, archiveOrderNumber, orderTrackingNumbers } from "./logic/archive-orders.js";

export const EMPTY_ARCHIVE_TEXT = "Heute noch keine versendeten Aufträge gefunden.";

const statusBadge = (value: unknown) => {
  const status = trimmedText(value).toUpperCase();
  return badge(STATUS_TEXTS[status] ?? (status || null), `archive-status archive-status-${status.toLowerCase() || "none"}`);
};

export function archiveTable(life: Lifetime, orders: readonly OrderRecord[], withTotals: boolean, open: (order: OrderRecord) => void): HTMLTableElement {
  const heads = ["Auftrag", "Kunde", "Status", "Versand", "Tracking", "Pos.", ...(withTotals ? ["Summe"] : []), "Versendet"];
  const rows = orders.map((order) => {
    const tracking = orderTrackingNumbers(order);
    const row = h(
      "tr",
      { class: "archive-row", tabindex: "0", "data-order-id": order.id },
      h("td", { class: "archive-number" }, archiveOrderNumber(order)),
      h("td", { class: "archive-customer" }, archiveCustomer(order)),
      h("td", null, statusBadge(order.status)),
      h("td", null, statusBadge(order.fulfillment_status)),
      h("td", { class: "archive-tracking" }, tracking.length > 0 ? tracking.join(", ") : "—"),
      h("td", { class: "archive-lines" }, String(readList(order.line_items).length)),
      withTotals ? h("td", { class: "archive-total" }, fmtMoney(trimmedText(order.total_price), trimmedText(order.currency) || null)) : null,
      h("td", { class: "archive-shipped" }, fmtDate(latestOrderShipmentAt(order)?.toISOString())),
    );
    row.addEventListener("click", () => open(order), { signal: life.signal });
    row.addEventListener(
      "keydown",
      (event) => {
        if (event.key === "Enter") open(order);
      },
      { signal: life.signal },
    );
    return row;
  });
  return h(
    "table",
    { class: "archive-table" },
    h("thead", null, h("tr", null, ...heads.map((text) => h("th", { scope: "col" }, text)))),
    h("tbody", null, ...rows),
  );
}
