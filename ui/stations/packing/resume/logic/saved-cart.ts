// A saved cart job read back into the cart view's records; entries that cannot be read are left out.
import type { CartRow } from "../../carts/logic/cart-records.js";
import type { FachEntry, FachItem } from "../../carts/logic/fach-entries.js";
import { isPlainObject } from "../../logic/order-record.js";
import type { CartSnapshot } from "./pack-session.js";

const textOrNull = (value: unknown): string | null => (typeof value === "string" ? value : null);

function itemOf(value: unknown): FachItem | null {
  if (!isPlainObject(value) || typeof value.variant_id !== "string" || typeof value.qty !== "number") return null;
  return { variant_id: value.variant_id, qty: value.qty };
}

function entryOf(value: unknown): FachEntry | null {
  if (!isPlainObject(value) || typeof value.compartment_code !== "string" || !Array.isArray(value.items)) return null;
  return {
    compartment_code: value.compartment_code,
    compartment_display_code: textOrNull(value.compartment_display_code) ?? value.compartment_code,
    order_id: textOrNull(value.order_id),
    order_number: textOrNull(value.order_number),
    order_label: textOrNull(value.order_label),
    items: value.items.map(itemOf).filter((item): item is FachItem => item !== null),
    packed: value.packed === true,
    ...(value.perVariant === true ? { perVariant: true } : {}),
  };
}

export function savedCartJob(snapshot: CartSnapshot): { cart: CartRow; entries: FachEntry[] } {
  const { id, barcode, operational_status, label } = snapshot.cart;
  return {
    cart: {
      id,
      warehouse_id: null,
      barcode: textOrNull(barcode),
      label: textOrNull(label),
      operational_status: textOrNull(operational_status),
      type_name: null,
    },
    entries: snapshot.cartFaecher.map(entryOf).filter((entry): entry is FachEntry => entry !== null),
  };
}
