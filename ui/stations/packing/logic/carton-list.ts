// The list of the settings view "Packmittel": search, type chips, sort and the empty texts.
import { CARTON_TYPES, cartonType, isCartonActive, type Carton, type CartonType } from "./cartons.js";

export type CartonSort = "size" | "name" | "tare" | "stock";

export const CARTON_SORTS: readonly { id: CartonSort; label: string }[] = Object.freeze([
  { id: "size", label: "Größe aufsteigend" },
  { id: "name", label: "Name" },
  { id: "tare", label: "Leergewicht" },
  { id: "stock", label: "Bestand am Platz" },
]);

export interface CartonFilter {
  search: string;
  /** null for "Alle". */
  type: CartonType | null;
  activeOnly: boolean;
  sort: CartonSort;
}

export const DEFAULT_CARTON_FILTER: CartonFilter = Object.freeze({ search: "", type: null, activeOnly: true, sort: "size" });

const volume = (carton: Carton): number => carton.lengthMm * carton.widthMm * carton.heightMm;
const NAME_ORDER = new Intl.Collator("de");

/** Missing values sort last. */
function byOptional(a: number | undefined, b: number | undefined): number {
  if (a === undefined || b === undefined) return a === b ? 0 : a === undefined ? 1 : -1;
  return a - b;
}

const COMPARE: Record<CartonSort, (a: Carton, b: Carton) => number> = {
  size: (a, b) => volume(a) - volume(b),
  name: (a, b) => NAME_ORDER.compare(a.name, b.name),
  tare: (a, b) => byOptional(a.tareG, b.tareG),
  stock: (a, b) => byOptional(a.stock, b.stock),
};

function matchesSearch(carton: Carton, search: string): boolean {
  const wanted = search.trim().toLowerCase();
  return wanted === "" || [carton.name, carton.code ?? "", carton.id].some((text) => text.toLowerCase().includes(wanted));
}

export function filterCartons(list: readonly Carton[], filter: CartonFilter): Carton[] {
  return list
    .filter((carton) => (!filter.activeOnly || isCartonActive(carton)) && matchesSearch(carton, filter.search))
    .filter((carton) => filter.type === null || cartonType(carton) === filter.type)
    .sort(COMPARE[filter.sort]);
}

/** "Alle" and the types with their counts (before the type filter); types without materials only when chosen. */
export function typeChips(list: readonly Carton[], filter: CartonFilter): { type: CartonType | null; label: string; count: number }[] {
  const candidates = filterCartons(list, { ...filter, type: null });
  const chips = CARTON_TYPES.map((type) => ({ type: type.id, label: type.label, count: candidates.filter((carton) => cartonType(carton) === type.id).length }));
  return [{ type: null, label: "Alle", count: candidates.length }, ...chips.filter((chip) => chip.count > 0 || chip.type === filter.type)];
}

export function emptyCartonListText(list: readonly Carton[]): string {
  return list.length > 0 ? "Kein Packmittel passt zum Filter — Suche leeren oder Typfilter zurücksetzen." : "Keine Packmittel — oben eines anlegen.";
}
