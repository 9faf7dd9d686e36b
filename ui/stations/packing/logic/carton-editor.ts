// The rules of the packing material editor: what saving needs, and the live preview of what a
// material's size means.
import { girthMm, normalizeCarton, shippableWith } from "./cartons.js";

/** Why the editor cannot save, or null. */
export function cartonSaveProblem(raw: { name?: unknown; lengthMm?: unknown; widthMm?: unknown; heightMm?: unknown }): string | null {
  if (typeof raw.name !== "string" || raw.name.trim() === "") return "Bitte eine Bezeichnung angeben.";
  if (!normalizeCarton(raw)) return "Bitte gültige Innenmaße (L/B/H in mm, größer 0) angeben.";
  return null;
}

export interface CartonPreview {
  /** "Gurtmaß {cm} cm · Volumen {l} l", or the request for valid dimensions. */
  measures: string;
  badges: string[];
  /** Shown when the material fits no product. */
  noProduct: string | null;
  envelopeHint: string | null;
}

function kilograms(grams: number): string {
  return (grams / 1000).toLocaleString("de-DE", { minimumFractionDigits: 1, maximumFractionDigits: 1 });
}

export function cartonPreview(raw: unknown): CartonPreview {
  const carton = normalizeCarton(raw);
  if (!carton) return { measures: "Bitte alle drei Innenmaße in Millimeter angeben.", badges: [], noProduct: null, envelopeHint: null };
  const volumeL = (carton.lengthMm * carton.widthMm * carton.heightMm) / 1_000_000;
  const volume = volumeL.toLocaleString("de-DE", { minimumFractionDigits: 1, maximumFractionDigits: 1 });
  const products = shippableWith(carton);
  return {
    measures: `Gurtmaß ${Math.round((girthMm(carton) as number) / 10)} cm · Volumen ${volume} l`,
    badges: products.map((product) => `${product.label} · bis ${kilograms(product.maxWeightG)} kg`),
    noProduct: products.length === 0 ? "Mit keinem hinterlegten Produkt versandfähig" : null,
    envelopeHint: carton.isEnvelope ? "Beutel und Tasche laufen bei DHL über die Warenpost-Strecke." : null,
  };
}
