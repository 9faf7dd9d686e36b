// The flat facts of one open order that the pack queue filters, counts and sorts on. They are built
// once per order record (parsing lines and addresses is the expensive part); the hold, skip count
// and stock level change independently and are refreshed on every read.

export type StockVerdictLevel = "ok" | "elsewhere" | "none" | "unknown";

/** An active hold of an order (GET /api/orders/holds). */
export interface OrderHold {
  id: string;
  orderId: string;
  reasonCode: string;
  note: string;
  heldByUserId: string;
  heldAt: string;
}

export interface QueueFact {
  id: string;
  fba: boolean;
  number: string;
  /** ms since the epoch; 0 when unparsable. */
  createdAt: number;
  /** ms since the epoch, or null without a deadline. */
  deadline: number | null;
  express: boolean;
  partial: boolean;
  channel: string;
  shop: string;
  org: string;
  customer: string;
  city: string;
  zip: string;
  /** Upper-case two-letter code, or "". */
  country: string;
  positions: number;
  units: number;
  singleSku: string | null;
  firstTitle: string;
  firstQty: number;
  shipping: string;
  packstation: boolean;
  addressIncomplete: boolean;
  /** Lower-case text searched by the free-text filter. */
  search: string;
  held: OrderHold | null;
  skips: number;
  stock: StockVerdictLevel | null;
}
