// What the orders of a cart add to its compartment entries once loaded: number and customer,
// "packed" for an order shipped meanwhile (here or elsewhere), and for carts pooled by variant the
// articles each order takes from the compartments.
import type { OrderRecord } from "../../logic/order-record.js";
import { readList, readObject } from "../../logic/order-record.js";
import { firstNonBlank, trimmedText } from "../../logic/order-values.js";
import { lineVariantId, wmsVariantId } from "../../logic/line-codes.js";
import { orderedQtyGross } from "../../logic/order-lines.js";
import { orderShipState } from "../../logic/ship-state.js";
import type { FachEntry, FachItem } from "./fach-entries.js";

/** The customer's first and last name, else the customer's e-mail, else the order's. */
export function orderLabel(order: OrderRecord): string {
  const customer = readObject<{ first_name?: unknown; last_name?: unknown; email?: unknown }>(order.customer) ?? {};
  const name = [trimmedText(customer.first_name), trimmedText(customer.last_name)].filter(Boolean).join(" ");
  return name || firstNonBlank(customer.email, order.email);
}

const lineVariant = (line: unknown) => wmsVariantId(line) ?? lineVariantId(line);

/** "{title} ({sku})", the title alone, the SKU alone, or nothing. */
function variantLabel(line: Record<string, unknown>): string {
  const title = firstNonBlank(line._wmsProductTitle, line.product_title, line.title, line.name);
  const sku = trimmedText(line.sku);
  return title && sku ? `${title} (${sku})` : title || sku;
}

export interface ResolvedFaecher {
  entries: FachEntry[];
  /** variant id → label, for every line of the loaded orders. */
  variantLabels: Map<string, string>;
}

/** The entries with what their orders tell; an order that could not be loaded leaves its entry as it was. */
export function applyFachOrders(entries: readonly FachEntry[], orders: ReadonlyMap<string, OrderRecord | null>): ResolvedFaecher {
  const variantLabels = new Map<string, string>();
  for (const order of orders.values()) {
    for (const line of order ? readList(order.line_items) : []) {
      const id = lineVariant(line);
      const label = readObject(line) ? variantLabel(line as Record<string, unknown>) : "";
      if (id && label && !variantLabels.has(id)) variantLabels.set(id, label);
    }
  }
  const resolved = entries.map((entry) => {
    const order = entry.order_id ? orders.get(entry.order_id) : null;
    if (!order) return entry;
    const items: FachItem[] = entry.perVariant
      ? readList(order.line_items).flatMap((line) => {
          const id = lineVariant(line);
          return id ? [{ variant_id: id, qty: orderedQtyGross(line) }] : [];
        })
      : entry.items;
    return {
      ...entry,
      order_number: trimmedText(order.order_number) || entry.order_number,
      order_label: orderLabel(order) || entry.order_label,
      packed: entry.packed || orderShipState(order) === "shipped",
      items,
    };
  });
  return { entries: resolved, variantLabels };
}
