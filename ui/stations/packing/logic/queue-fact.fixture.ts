import type { QueueFact } from "./queue-fact.js";

/** A packable inland single-article order without deadline; tests change what they look at. */
export function fact(id: string, change: Partial<QueueFact> = {}): QueueFact {
  return {
    id,
    fba: false,
    number: id.toUpperCase(),
    createdAt: 0,
    deadline: null,
    express: false,
    partial: false,
    channel: "Shopify",
    shop: "Shop",
    org: "",
    customer: "Erika Muster",
    city: "Berlin",
    zip: "10115",
    country: "DE",
    positions: 1,
    units: 1,
    singleSku: null,
    firstTitle: "Becher",
    firstQty: 1,
    shipping: "Standard",
    packstation: false,
    addressIncomplete: false,
    search: id,
    held: null,
    skips: 0,
    stock: null,
    ...change,
  };
}
