// Pack learning per tenant: which material, dimensions and weight were used last for the same
// combination of articles. Strictly best effort: a corrupt store reads as empty, a failed write is
// lost, and nothing here ever blocks packing.
import { isRecord } from "../../../core/records.js";
import type { TextStore } from "./cartons.js";
import { numberOf, trimmedText } from "./order-values.js";

export const PACK_LEARN_EVENT_CAP = 5000;
export const PACK_LEARN_SCHEMA = 1;
const KEY_PREFIX = "wms-pack-learn:";

export interface LearnItem {
  variantId: string;
  qty: number;
}

export interface LearnAggregate {
  sig: string;
  items: LearnItem[];
  cartonPresetId: string | null;
  lengthMm: number | null;
  widthMm: number | null;
  heightMm: number | null;
  weightG: number | null;
  count: number;
  lastUsed: string;
}

export interface LearnEvent {
  schemaVersion: 1;
  clientEventId: string;
  tenantId: string;
  sig: string;
  items: LearnItem[];
  cartonPresetId: string;
  lengthMm: number | null;
  widthMm: number | null;
  heightMm: number | null;
  weightG: number | null;
  carrier: string;
  ts: string;
  synced: false;
}

export interface LearnStoreData {
  schemaVersion: 1;
  aggregates: Record<string, LearnAggregate>;
  events: LearnEvent[];
}

export function storageKey(tenantId: string | null): string {
  return KEY_PREFIX + (tenantId?.trim() || "_none");
}

function positiveInt(value: unknown): number | null {
  const number = numberOf(value);
  return Number.isInteger(number) && number > 0 ? number : null;
}

/** Items with variant id and a positive whole quantity; one entry per variant, sorted by id in code-unit order. */
export function normalizeItems(items: readonly unknown[]): LearnItem[] {
  const sums = new Map<string, number>();
  for (const item of items) {
    if (!isRecord(item)) continue;
    const variantId = trimmedText(item.variantId ?? item.variant_id);
    const qty = positiveInt(item.qty ?? item.quantity);
    if (!variantId || qty === null) continue;
    sums.set(variantId, (sums.get(variantId) ?? 0) + qty);
  }
  return [...sums].sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0)).map(([variantId, qty]) => ({ variantId, qty }));
}

function fnv1a(text: string, basis: number): string {
  let hash = basis;
  for (let i = 0; i < text.length; i += 1) {
    hash ^= text.charCodeAt(i);
    hash = Math.imul(hash, 0x01000193) >>> 0;
  }
  return (hash >>> 0).toString(16).padStart(8, "0");
}

/** Two 32-bit FNV-1a hashes of "{variantId}:{qty}|…", 16 hex digits; "" for an empty combination. */
export function computeSig(items: readonly unknown[]): string {
  const normalized = normalizeItems(items);
  if (normalized.length === 0) return "";
  const text = normalized.map((item) => `${item.variantId}:${item.qty}`).join("|");
  return fnv1a(text, 0x811c9dc5) + fnv1a(text, 0x7ee3623b);
}

function emptyStore(): LearnStoreData {
  return { schemaVersion: 1, aggregates: {}, events: [] };
}

/** The tenant's store; anything missing or corrupt reads as empty. */
export function loadStore(store: TextStore, tenantId: string | null): LearnStoreData {
  try {
    const parsed: unknown = JSON.parse(store.get(storageKey(tenantId)) ?? "null");
    if (!isRecord(parsed) || !isRecord(parsed.aggregates) || !Array.isArray(parsed.events)) return emptyStore();
    return { schemaVersion: 1, aggregates: parsed.aggregates as Record<string, LearnAggregate>, events: parsed.events as LearnEvent[] };
  } catch {
    return emptyStore();
  }
}

export function getLearned(data: LearnStoreData, sig: string): LearnAggregate | null {
  const aggregate = sig ? data.aggregates[sig] : undefined;
  return isRecord(aggregate) ? aggregate : null;
}

export interface LearnInput {
  /** The ordered combination of the shipped order, not the packed counts. */
  items: readonly unknown[];
  cartonPresetId?: string | null;
  lengthMm?: unknown;
  widthMm?: unknown;
  heightMm?: unknown;
  weightG?: unknown;
  carrier?: string | null;
}

function dimsOf(input: LearnInput): [number, number, number] | [null, null, null] {
  const dims = [positiveInt(input.lengthMm), positiveInt(input.widthMm), positiveInt(input.heightMm)];
  return dims.every((dim) => dim !== null) ? (dims as [number, number, number]) : [null, null, null];
}

/**
 * The store after learning one shipment. Each value of the event replaces the learned one only
 * when present: good dimensions are not thrown away because one job left them empty.
 */
export function learnFrom(data: LearnStoreData, input: LearnInput, tenantId: string | null, eventId: string, now: Date): LearnStoreData {
  const items = normalizeItems(input.items);
  const sig = computeSig(items);
  if (!sig) return data;
  const [lengthMm, widthMm, heightMm] = dimsOf(input);
  const ts = now.toISOString();
  const event: LearnEvent = {
    schemaVersion: 1,
    clientEventId: eventId,
    tenantId: tenantId?.trim() || "_none",
    sig,
    items,
    cartonPresetId: trimmedText(input.cartonPresetId),
    lengthMm,
    widthMm,
    heightMm,
    weightG: positiveInt(typeof input.weightG === "number" ? Math.round(input.weightG) : input.weightG),
    carrier: trimmedText(input.carrier).toLowerCase(),
    ts,
    synced: false,
  };
  const old = getLearned(data, sig);
  const aggregate: LearnAggregate = {
    sig,
    items,
    cartonPresetId: event.cartonPresetId || old?.cartonPresetId || null,
    lengthMm: event.lengthMm ?? old?.lengthMm ?? null,
    widthMm: event.widthMm ?? old?.widthMm ?? null,
    heightMm: event.heightMm ?? old?.heightMm ?? null,
    weightG: event.weightG ?? old?.weightG ?? null,
    count: (old?.count ?? 0) + 1,
    lastUsed: ts,
  };
  const events = [...data.events, event].slice(-PACK_LEARN_EVENT_CAP);
  return { schemaVersion: 1, aggregates: { ...data.aggregates, [sig]: aggregate }, events };
}

/** Learns one shipment into the tenant's store; every failure is swallowed. */
export function recordEvent(store: TextStore, tenantId: string | null, input: LearnInput, eventId: string, now: Date): void {
  try {
    const data = loadStore(store, tenantId);
    const next = learnFrom(data, input, tenantId, eventId, now);
    if (next !== data) store.set(storageKey(tenantId), JSON.stringify(next));
  } catch {
    // learning never blocks packing
  }
}

/** The number of events not yet uploaded; nothing is uploaded yet. */
export function flushUnsynced(store: TextStore, tenantId: string | null): number {
  const events: unknown[] = loadStore(store, tenantId).events;
  return events.filter((event) => isRecord(event) && event.synced !== true).length;
}
