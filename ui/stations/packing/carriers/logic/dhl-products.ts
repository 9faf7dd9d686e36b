// DHL Parcel DE products and the rules the server applies to them: which products a destination
// allows (and its default), the Kleinpaket limits and the soft formats for bags.
import type { Dims } from "../../logic/line-weight.js";
import { EU_COUNTRIES } from "../../logic/queue-zones.js";
import type { ProductOptions } from "./carrier-types.js";

export const DHL_PRODUCTS: Readonly<Record<string, string>> = Object.freeze({
  V01PAK: "DHL Paket",
  V62WP: "DHL Warenpost",
  V62KP: "DHL Warenpost Kleinpaket",
  V53WPAK: "DHL Paket International",
  V54EPAK: "DHL Europaket (DDP – Zoll/Steuer vorausbezahlt)",
  V66WPI: "Warenpost International",
});

export const DHL_KLEINPAKET_CODE = "V62KP";

/** 351–353 mm are still valid Kleinpakets; the prefill stays just below the maximum. */
export const DHL_KLEINPAKET_LIMITS_MM = Object.freeze({
  maxLengthMm: 353,
  maxWidthMm: 250,
  maxHeightMm: 80,
  minLengthMm: 100,
  minWidthMm: 70,
  prefill: Object.freeze({ lengthMm: 340, widthMm: 240, heightMm: 70 }),
  maxWeightG: 1000,
});

/** Weight-priced products for soft packaging; a bag is not judged by its flat size. */
export const DHL_SOFT_FORMAT_CODES: ReadonlySet<string> = new Set(["V62KP", "V62WP", "V66WPI"]);

/** The service when the pack context names none. */
export const DHL_DEFAULT_SERVICE = "V01PAK";

export interface DhlAllowedProducts {
  codes: readonly string[];
  defaultCode: string;
}

const DOMESTIC: DhlAllowedProducts = { codes: ["V62KP", "V01PAK", "V62WP"], defaultCode: "V62KP" };
const EUROPEAN: DhlAllowedProducts = { codes: ["V53WPAK", "V54EPAK", "V66WPI"], defaultCode: "V53WPAK" };
const WORLD: DhlAllowedProducts = { codes: ["V53WPAK", "V66WPI"], defaultCode: "V53WPAK" };

/** The products the server allows for a destination (alpha-2), in its order, and its default. */
export function dhlAllowedProducts(a2: string): DhlAllowedProducts {
  const code = a2.trim().toUpperCase();
  if (code === "DE") return DOMESTIC;
  return EU_COUNTRIES.has(code) ? EUROPEAN : WORLD;
}

/** The destination's products as options: the default first, then the others in table order. */
export function dhlProductOptions(a2: string): ProductOptions {
  const { codes, defaultCode } = dhlAllowedProducts(a2);
  const ordered = [defaultCode, ...codes.filter((code) => code !== defaultCode)];
  return { options: ordered.map((code) => ({ code, name: DHL_PRODUCTS[code] ?? code, isDefault: code === defaultCode })), defaultCode };
}

const cap = (value: unknown, max: number) => Math.min(typeof value === "number" && Number.isFinite(value) ? value : 0, max);

/** Each edge capped at the Kleinpaket maximum (non-numbers count as 0); none stays none. */
export function clampDimsToKleinpaket(dims: Dims | null | undefined): Dims | null {
  if (!dims) return null;
  const { maxLengthMm, maxWidthMm, maxHeightMm } = DHL_KLEINPAKET_LIMITS_MM;
  return { lengthMm: cap(dims.lengthMm, maxLengthMm), widthMm: cap(dims.widthMm, maxWidthMm), heightMm: cap(dims.heightMm, maxHeightMm) };
}
