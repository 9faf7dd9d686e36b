// What the packing material card at the packing table offers and how it names each material.
import { isCartonActive, type Carton } from "../logic/cartons.js";
import type { Dims } from "../logic/line-weight.js";

export const MATERIAL_CARD_TEXTS = Object.freeze({
  title: "Packmittel — setzt die Maße automatisch",
  choose: "— Karton/Packmittel wählen —",
  bagHint: "Beutel-Flachmaße für die Regalsuche; DHL Kleinpaket nur, wenn der befüllte Beutel max. 35,3×25×8 cm misst.",
});

/** What the chosen carrier asks of the dimensions: DHL Kleinpaket's limits, required, or optional. */
export type DimsRule = "kleinpaket" | "required" | "optional";

export const DIMS_LABELS: Readonly<Record<DimsRule, string>> = Object.freeze({
  kleinpaket: "Maße (mm) — DHL Kleinpaket: max 35.3×25×8 cm, max 1 kg",
  required: "Maße (mm) *",
  optional: "Maße (mm) — optional",
});

/** The active materials, plus the chosen one even when it was deactivated since. */
export function offeredCartons(list: readonly Carton[], chosenId: string | null): Carton[] {
  return list.filter((carton) => isCartonActive(carton) || carton.id === chosenId);
}

const size = (carton: Carton) => `${carton.lengthMm}×${carton.widthMm}×${carton.heightMm} mm`;
const bag = (carton: Carton) => (carton.isEnvelope ? " · Beutel" : "");

/** The second line of a tile: "{l}×{w}×{h} mm", then " · Beutel" and " · {tare} g" when they apply. */
export function cartonTileHint(carton: Carton): string {
  return `${size(carton)}${bag(carton)}${carton.tareG !== undefined ? ` · ${carton.tareG} g` : ""}`;
}

/** "{name} ({l}×{w}×{h} mm)", then " · Beutel" for a bag. */
export function cartonOptionText(carton: Carton): string {
  return `${carton.name} (${size(carton)})${bag(carton)}`;
}

/** The three typed dimensions when each is a whole number above 0, else none. */
export function typedDims(texts: readonly [string, string, string]): Dims | null {
  const [lengthMm, widthMm, heightMm] = texts.map((text) => (/^\s*\d+\s*$/.test(text) ? Number(text) : 0));
  return lengthMm > 0 && widthMm > 0 && heightMm > 0 ? { lengthMm, widthMm, heightMm } : null;
}
