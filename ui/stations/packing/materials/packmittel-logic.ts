// Small rules of the "Packmittel" view: the id of a new material and the texts of a table row.
import { CARTON_TYPES, cartonType, shippableWith, type Carton } from "../logic/cartons.js";

/**
 * A new material's id: "{l}x{w}x{h}" as the stored form derives it, with "-2", "-3" … when the list
 * has that id already: creating a material never replaces another one of the same size.
 */
export function freshCartonId(list: readonly Carton[], dims: { lengthMm: number; widthMm: number; heightMm: number }): string {
  const base = `${dims.lengthMm}x${dims.widthMm}x${dims.heightMm}`;
  const taken = new Set(list.map((carton) => carton.id));
  let id = base;
  for (let n = 2; taken.has(id); n += 1) id = `${base}-${n}`;
  return id;
}

const grams = (value: number | undefined) => (value === undefined ? "—" : `${value.toLocaleString("de-DE")} g`);

export interface CartonRowTexts {
  type: string;
  size: string;
  tare: string;
  maxLoad: string;
  stock: string;
  /** One entry per fitting product, with its tooltip; none when it fits no product. */
  products: { label: string; tooltip: string }[];
}

export const TOO_BIG_TEXT = "zu groß für alle Produkte";

export function cartonRowTexts(carton: Carton): CartonRowTexts {
  const type = cartonType(carton);
  return {
    type: CARTON_TYPES.find((entry) => entry.id === type)?.label ?? type,
    size: `${carton.lengthMm} × ${carton.widthMm} × ${carton.heightMm}`,
    tare: grams(carton.tareG),
    maxLoad: grams(carton.maxLoadG),
    stock: carton.stock === undefined ? "—" : String(carton.stock),
    products: shippableWith(carton).map((product) => ({ label: product.label, tooltip: `bis ${product.maxWeightG.toLocaleString("de-DE")} g` })),
  };
}

/** The delete question: "„{name}“ ({l}×{w}×{h} mm) löschen?" */
export function deleteQuestion(carton: Carton): string {
  return `„${carton.name}“ (${carton.lengthMm}×${carton.widthMm}×${carton.heightMm} mm) löschen?`;
}
