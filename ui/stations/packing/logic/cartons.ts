// Packing materials of this station (cartons, bags, padded envelopes, tubes): their normalised
// record, the defaults, which carrier products each one fits, and the stored list. Stored per
// station, not per tenant. Extra fields are kept only when maintained, so an old preset stays
// byte-identical.
import { isRecord } from "../../../core/records.js";
import { numberOf, trimmedText } from "./order-values.js";

export type CartonType = "karton" | "beutel" | "tasche" | "huelse";

export const CARTON_TYPES: readonly { id: CartonType; label: string; hint: string }[] = Object.freeze([
  { id: "karton", label: "Karton", hint: "formstabil · Paketprodukte" },
  { id: "beutel", label: "Versandbeutel", hint: "flach · Polybag oder Versandtasche" },
  { id: "tasche", label: "Polstertasche", hint: "gepolstert · Kleinteile" },
  { id: "huelse", label: "Versandhülse", hint: "für Rollware" },
]);

/** Bags run on DHL's Warenpost line. */
const ENVELOPE_TYPES: readonly CartonType[] = ["beutel", "tasche"];

export interface Carton {
  id: string;
  name: string;
  lengthMm: number;
  widthMm: number;
  heightMm: number;
  isEnvelope: boolean;
  type?: CartonType;
  code?: string;
  tareG?: number;
  maxLoadG?: number;
  stock?: number;
  isDefault?: true;
  active?: false;
}

export const CARTON_PRESETS: readonly Carton[] = Object.freeze([
  { id: "karton-s", name: "Karton S", lengthMm: 200, widthMm: 150, heightMm: 100, isEnvelope: false },
  { id: "karton-m", name: "Karton M", lengthMm: 300, widthMm: 200, heightMm: 150, isEnvelope: false },
  { id: "karton-l", name: "Karton L", lengthMm: 400, widthMm: 300, heightMm: 250, isEnvelope: false },
  { id: "polybeutel", name: "Polybeutel", lengthMm: 350, widthMm: 250, heightMm: 30, isEnvelope: true },
]);

export const CARTON_STORE_KEY = "wms-carton-presets";
export const CODE_MAX_LENGTH = 6;

function positiveInt(value: unknown): number | null {
  const number = Math.floor(numberOf(value));
  return Number.isFinite(number) && number > 0 ? number : null;
}

function isCartonType(value: unknown): value is CartonType {
  return CARTON_TYPES.some((type) => type.id === value);
}

/** A material in its stored form, or null when its three inner dimensions are not all valid. */
export function normalizeCarton(raw: unknown): Carton | null {
  if (!isRecord(raw)) return null;
  const lengthMm = positiveInt(raw.lengthMm);
  const widthMm = positiveInt(raw.widthMm);
  const heightMm = positiveInt(raw.heightMm);
  if (lengthMm === null || widthMm === null || heightMm === null) return null;
  const id = trimmedText(raw.id) || `${lengthMm}x${widthMm}x${heightMm}`;
  const type = isCartonType(raw.type) ? raw.type : undefined;
  const carton: Carton = {
    id,
    name: trimmedText(raw.name) || id,
    lengthMm,
    widthMm,
    heightMm,
    isEnvelope: raw.isEnvelope === true || (type !== undefined && ENVELOPE_TYPES.includes(type)),
  };
  if (type) carton.type = type;
  const code = trimmedText(raw.code).slice(0, CODE_MAX_LENGTH);
  if (code) carton.code = code;
  const tareG = positiveInt(raw.tareG);
  if (tareG !== null) carton.tareG = tareG;
  const maxLoadG = positiveInt(raw.maxLoadG);
  if (maxLoadG !== null) carton.maxLoadG = maxLoadG;
  const stock = Math.floor(numberOf(raw.stock));
  if (Number.isFinite(stock) && stock >= 0) carton.stock = stock;
  if (raw.isDefault === true) carton.isDefault = true;
  if (raw.active === false) carton.active = false;
  return carton;
}

export function isCartonActive(carton: Carton): boolean {
  return carton.active !== false;
}

/** A material without type counts as a bag when it is one, else as a carton. */
export function cartonType(carton: Carton): CartonType {
  return carton.type ?? (carton.isEnvelope ? "beutel" : "karton");
}

export function resolveCartonDims(raw: unknown): { lengthMm: number; widthMm: number; heightMm: number } | null {
  const carton = normalizeCarton(raw);
  return carton ? { lengthMm: carton.lengthMm, widthMm: carton.widthMm, heightMm: carton.heightMm } : null;
}

/** Sides sorted descending. */
function sortedSides(carton: Carton): [number, number, number] {
  const [a, b, c] = [carton.lengthMm, carton.widthMm, carton.heightMm].sort((x, y) => y - x);
  return [a, b, c];
}

/** Longest side + 2 × the sum of the other two. */
export function girthMm(raw: unknown): number | null {
  const carton = normalizeCarton(raw);
  if (!carton) return null;
  const [longest, second, third] = sortedSides(carton);
  return longest + 2 * (second + third);
}

export interface ProductLimit {
  id: string;
  label: string;
  sidesMm?: readonly [number, number, number];
  longestMm?: number;
  girthMm?: number;
  maxWeightG: number;
}

/** Guide values of the carriers' public figures; the contract decides. */
export const PRODUCT_LIMITS: readonly ProductLimit[] = Object.freeze([
  { id: "dhl-kleinpaket", label: "DHL Kleinpaket", sidesMm: [353, 250, 80], maxWeightG: 1000 },
  { id: "dhl-paket", label: "DHL Paket", sidesMm: [1200, 600, 600], maxWeightG: 31500 },
  { id: "gls", label: "GLS Paket", longestMm: 2000, girthMm: 3000, maxWeightG: 40000 },
]);

/** The products the material fits, each with its weight limit lowered to the material's load limit. */
export function shippableWith(raw: unknown): { id: string; label: string; maxWeightG: number }[] {
  const carton = normalizeCarton(raw);
  if (!carton) return [];
  const sides = sortedSides(carton);
  const girth = sides[0] + 2 * (sides[1] + sides[2]);
  return PRODUCT_LIMITS.flatMap((product) => {
    if (product.sidesMm && sides.some((side, i) => side > (product.sidesMm as readonly number[])[i])) return [];
    if (product.longestMm !== undefined && sides[0] > product.longestMm) return [];
    if (product.girthMm !== undefined && girth > product.girthMm) return [];
    if (carton.tareG !== undefined && carton.tareG >= product.maxWeightG) return [];
    const maxWeightG = carton.maxLoadG !== undefined ? Math.min(carton.maxLoadG, product.maxWeightG) : product.maxWeightG;
    return [{ id: product.id, label: product.label, maxWeightG }];
  });
}

/** The store the list lives in; a device store fits, and its failures never throw. */
export interface TextStore {
  get(key: string): string | null;
  set(key: string, value: string): boolean;
}

function normalizeList(list: unknown): Carton[] {
  return Array.isArray(list) ? list.map(normalizeCarton).filter((carton): carton is Carton => carton !== null) : [];
}

/** The stored list; the defaults when nothing valid is stored. */
export function loadCartonPresets(store: TextStore): Carton[] {
  let parsed: unknown = null;
  try {
    parsed = JSON.parse(store.get(CARTON_STORE_KEY) ?? "null");
  } catch {
    parsed = null;
  }
  const list = normalizeList(parsed);
  return list.length > 0 ? list : CARTON_PRESETS.map((carton) => ({ ...carton }));
}

export function saveCartonPresets(store: TextStore, list: readonly unknown[]): void {
  try {
    store.set(CARTON_STORE_KEY, JSON.stringify(normalizeList(list)));
  } catch {
    // a full or unavailable store loses the write, never the packing table
  }
}

/** Replaces the entry with the same id or appends; an invalid material leaves the list as it is. A new standard clears the others. */
export function upsertCartonPreset(list: readonly Carton[], raw: unknown): Carton[] {
  const carton = normalizeCarton(raw);
  if (!carton) return [...list];
  const others = carton.isDefault ? list.map(({ isDefault: _old, ...rest }) => rest) : [...list];
  const index = others.findIndex((entry) => entry.id === carton.id);
  return index >= 0 ? others.map((entry, i) => (i === index ? carton : entry)) : [...others, carton];
}

export function deleteCartonPreset(list: readonly Carton[], id: string): Carton[] {
  const wanted = id.trim();
  return list.filter((carton) => carton.id !== wanted);
}

/** The tare of the chosen material for the expected weight, or null. */
export function cartonTareG(list: readonly Carton[], id: string | null): number | null {
  return list.find((carton) => carton.id === id)?.tareG ?? null;
}
