// A small order and pack context for the carrier tables.
import type { OrderRecord } from "../../logic/order-record.js";
import type { PackContext } from "./carrier-types.js";

export function orderTo(address: Record<string, unknown> | string | null, fields: Partial<OrderRecord> = {}): OrderRecord {
  return {
    id: "order-1",
    shop_type: "shopify",
    shipping_address: address,
    line_items: [
      { id: "l1", title: "Hundefutter 10 kg", sku: "HF-10", quantity: 2, grams: 10_200, price: "49.90", variant_id: "44012345670001" },
      { id: "l2", title: "Kauknochen", sku: "KS-03", qty: 3, weight: 120, unit_price: 3.5, variantId: "v-ks" },
      { id: "tip", title: "Tip", sku: "", quantity: 1, price: "2.00" },
    ],
    ...fields,
  };
}

export function packContext(fields: Partial<PackContext> = {}): PackContext {
  return {
    orderId: "order-1",
    order: orderTo({ name: "Jana Müller", country_code: "DE", country: "Deutschland" }),
    credential: { id: "cred-gls", carrierCode: "gls", title: "GLS" },
    ...fields,
  };
}
