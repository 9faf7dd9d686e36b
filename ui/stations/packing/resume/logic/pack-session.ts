// The running pack job as this device keeps it (never on the server), so that a reload or a crash
// does not lose the packer's progress: the cart being unloaded, or the one open order with its
// counts. An order with a label is never saved; resuming can therefore never lead to a second one.
// The saved order job holds the order's id and number, not the order: resuming reads it again.
import { cartNumber } from "../../carts/logic/cart-records.js";
import type { Dims } from "../../logic/line-weight.js";
import { isPlainObject } from "../../logic/order-record.js";
import { trimmedText } from "../../logic/order-values.js";
import { productDisplayTitle } from "../../logic/product-title.js";
import type { PackLine } from "../../logic/pack-lines.js";
import { packLineKeys } from "./line-identity.js";

/** 12 hours. */
export const PACK_SESSION_MAX_AGE_MS = 43_200_000;

/** The carrier and parcel fields of the pack view that a resume hands back to its cards. */
export interface SavedCarrierFields {
  dims: Dims | null;
  selectedCartonId: string | null;
  dimsManuallyEdited: boolean;
  selectedService: string | null;
  /** Pakajo's category, which its tariff list depends on. */
  produktcode: string | null;
  /** Kept for the record only: a resume always packs for the current station warehouse. */
  selectedWarehouseId: string | null;
  wasSoftFormatService: boolean;
  paketReasonText: string | null;
  extraServices: string[];
  /** The adapter the extra services were set up for; null when none are saved. */
  extraServicesCarrierCode: string | null;
}

export interface SavedOrderJob extends SavedCarrierFields {
  orderId: string;
  orderNumber: string | null;
  /** Index-aligned with the expanded pack lines as saved: counts, wants, identities and titles. */
  packed: number[];
  want: number[];
  keys?: string[];
  titles?: string[];
  /** The order's labelled shipments when saved: any other one found on resume is a label made meanwhile. */
  shipments?: string[];
}

export interface SavedCart {
  id: string;
  barcode: string | null;
  operational_status: string | null;
  label: string | null;
}

/** A compartment entry as the cart view keeps it; only these members are read here. */
export interface SavedFach {
  packed?: unknown;
  perVariant?: unknown;
}

export interface CartSnapshot {
  v: 1;
  ts: number;
  view: "cart";
  cartContext: true;
  cart: SavedCart;
  cartFaecher: SavedFach[];
}

export interface OrderSnapshot {
  v: 1;
  ts: number;
  view: "pack";
  cartContext: false;
  pack: SavedOrderJob;
}

export type PackSnapshot = CartSnapshot | OrderSnapshot;

/** The order open in the pack view, as far as a snapshot needs it. */
export interface OpenOrderState {
  order: { id: string; order_number?: unknown };
  lines: readonly PackLine[];
  hasLabel: boolean;
  carrier: SavedCarrierFields;
  /** The order's labelled shipments now (`shipmentTokens`). */
  shipments: readonly string[];
}

/** What the station shows now, as far as a snapshot needs it. */
export interface PackViewState {
  view: "pack" | "cart" | "start";
  cartContext: boolean;
  cart: SavedCart | null;
  cartEntries: readonly SavedFach[];
  open: OpenOrderState | null;
}

/** The job to keep for the state, or null when there is none (the stored one then stays as it is). */
export function packSessionSnapshot(state: PackViewState, now: number): PackSnapshot | null {
  if (state.cartContext && state.cart && state.cartEntries.length > 0) {
    const { id, barcode, operational_status, label } = state.cart;
    return {
      v: 1,
      ts: now,
      view: "cart",
      cartContext: true,
      cart: { id, barcode: barcode ?? null, operational_status: operational_status ?? null, label: label ?? null },
      cartFaecher: state.cartEntries.map((entry) => ({ ...entry })),
    };
  }
  const open = state.open;
  if (state.view !== "pack" || !open || open.hasLabel) return null;
  return {
    v: 1,
    ts: now,
    view: "pack",
    cartContext: false,
    pack: {
      ...open.carrier,
      extraServices: [...open.carrier.extraServices],
      orderId: open.order.id,
      orderNumber: trimmedText(open.order.order_number) || null,
      packed: open.lines.map((line) => line.packed),
      want: open.lines.map((line) => line.want),
      keys: packLineKeys(open.lines),
      titles: open.lines.map((line) => productDisplayTitle(line.li)),
      shipments: [...open.shipments],
    },
  };
}

const isNumberList = (value: unknown): value is number[] => Array.isArray(value) && value.every((entry) => typeof entry === "number");
const isTextList = (value: unknown): value is string[] => Array.isArray(value) && value.every((entry) => typeof entry === "string");

function isOrderJob(value: unknown): value is SavedOrderJob {
  if (!isPlainObject(value) || typeof value.orderId !== "string" || value.orderId === "") return false;
  if (!isNumberList(value.packed) || !Array.isArray(value.want)) return false;
  return (value.keys === undefined || isTextList(value.keys)) && (value.extraServices === undefined || isTextList(value.extraServices));
}

function isCart(value: unknown): value is SavedCart {
  return isPlainObject(value) && typeof value.id === "string" && value.id !== "";
}

/** The stored job when it is readable, of version 1 and not older than `maxAgeMs`; else null. */
export function parseStoredSession(text: string | null, now: number, maxAgeMs: number = PACK_SESSION_MAX_AGE_MS): PackSnapshot | null {
  if (text === null) return null;
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (!isPlainObject(value) || value.v !== 1 || typeof value.ts !== "number" || !Number.isFinite(value.ts)) return null;
  if (now - value.ts > maxAgeMs) return null;
  if (value.view === "cart" && isCart(value.cart) && Array.isArray(value.cartFaecher)) {
    return { v: 1, ts: value.ts, view: "cart", cartContext: true, cart: value.cart, cartFaecher: value.cartFaecher.filter(isPlainObject) };
  }
  if (value.view === "pack" && isOrderJob(value.pack)) {
    return { v: 1, ts: value.ts, view: "pack", cartContext: false, pack: value.pack };
  }
  return null;
}

const countOf = (value: unknown): number => (typeof value === "number" && Number.isFinite(value) ? Math.max(0, value) : 0);

export interface AppliedCounts {
  lines: PackLine[];
  /** Saved lines the order no longer has, with what had been packed for them. */
  missing: { title: string; packed: number }[];
  /** False when the saved counts could not be matched to the order at all (and none were laid over). */
  matched: boolean;
}

/** For each current line, the index of its saved line, or -1. */
function savedIndexes(lines: readonly PackLine[], saved: Pick<SavedOrderJob, "packed" | "keys">): number[] | null {
  if (saved.keys) {
    const positions = new Map(saved.keys.map((key, index) => [key, index]));
    return packLineKeys(lines).map((key) => positions.get(key) ?? -1);
  }
  // A job saved without identities fits only an unchanged line list, and then by position.
  return saved.packed.length === lines.length ? lines.map((_, index) => index) : null;
}

/**
 * Lays saved counts over freshly built lines by line identity. A saved want of at least 1 is a
 * reduction the packer chose; it survives, but never beyond what is open now. A count never
 * exceeds the want. Set header rows are never counted.
 */
export function applyPackedCounts(lines: readonly PackLine[], saved: Pick<SavedOrderJob, "packed" | "want" | "keys" | "titles">): AppliedCounts {
  const indexes = savedIndexes(lines, saved);
  if (!indexes) return { lines: [...lines], missing: [], matched: false };
  const next = lines.map((line, i) => {
    const j = indexes[i];
    if (j < 0 || line.isSetParent) return line;
    const savedWant = saved.want[j];
    const want = typeof savedWant === "number" && savedWant >= 1 ? Math.min(line.want, savedWant) : line.want;
    return { ...line, want, packed: Math.min(want, countOf(saved.packed[j])) };
  });
  const used = new Set(indexes);
  const missing = (saved.keys ?? [])
    .map((key, j) => ({ key, j }))
    .filter(({ key, j }) => !used.has(j) && !key.startsWith("s:"))
    .map(({ j }) => ({ title: saved.titles?.[j] ?? "—", packed: countOf(saved.packed[j]) }));
  return { lines: next, missing, matched: true };
}

/** The resume card's line: which cart or order, and how far it got. */
export function sessionSummary(snapshot: PackSnapshot): string {
  if (snapshot.view === "cart") {
    const done = snapshot.cartFaecher.filter((entry) => entry.packed === true).length;
    const unit = snapshot.cartFaecher.some((entry) => entry.perVariant === true) ? "Aufträge" : "Fächer";
    return `Wagen ${cartNumber(snapshot.cart)} — ${done}/${snapshot.cartFaecher.length} ${unit} gepackt`;
  }
  const { pack } = snapshot;
  const nr = trimmedText(pack.orderNumber) || pack.orderId.slice(0, 8);
  const units = pack.packed.reduce((sum, count) => sum + countOf(count), 0);
  return `Auftrag ${nr} — ${units} Pos. gepackt`;
}

/** "(vor {m} min)", whole minutes rounded. */
export function sessionAgeText(snapshot: Pick<PackSnapshot, "ts">, now: number): string {
  return `(vor ${Math.round((now - snapshot.ts) / 60_000)} min)`;
}

/** The packer's warning for saved lines the order no longer has; what was packed for them must come out again. */
export function missingLinesText(missing: AppliedCounts["missing"]): string {
  const named = missing.map(({ title, packed }) => (packed > 0 ? `${title} (${packed} gepackt)` : title)).join(", ");
  return missing.some(({ packed }) => packed > 0)
    ? `Nicht mehr im Auftrag: ${named} — dafür Gepacktes wieder aus dem Paket nehmen.`
    : `Nicht mehr im Auftrag: ${named}.`;
}
