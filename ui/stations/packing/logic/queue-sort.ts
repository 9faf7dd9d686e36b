// The seven sort orders of the pack queue and their tie-breaks. Every order ends in a total order
// (age, then id), so the list and the next-order step always agree on who comes next.
import type { QueueFact } from "./queue-fact.js";
import { dueBucket, type DueBucket } from "./queue-time.js";
import { destinationZone, HOME_COUNTRY, type DestinationZone } from "./queue-zones.js";

export interface SortOrder {
  id: string;
  label: string;
  hint: string;
}

export const SORTS: readonly SortOrder[] = [
  { id: "pack", label: "Packreihenfolge", hint: "Erst was brennt, darin Einzelpositionen zuerst und gleiche Artikel am Stück." },
  { id: "due", label: "Fälligkeit", hint: "Nächste Frist zuerst; Aufträge ohne Frist am Ende." },
  { id: "age", label: "Eingang", hint: "Älteste Aufträge zuerst." },
  { id: "channel", label: "Kanal", hint: "Gleiche Kanäle zusammen, darin nach Frist." },
  { id: "positions", label: "Positionen", hint: "Wenige Positionen zuerst." },
  { id: "zone", label: "Zielgebiet", hint: "Auslandssendungen bündeln, Zolldokumente am Stück." },
  { id: "bin", label: "Lagerort", hint: "Kurze Wege: nach dem ersten Lagerort des Auftrags." },
];

export const DEFAULT_SORT = "pack";

/** A stored sort id: the old "fifo" reads as "age"; anything that is not a sort id is ignored. */
export function storedSortId(stored: string | null | undefined): string {
  const id = stored === "fifo" ? "age" : stored;
  return SORTS.some((sort) => sort.id === id) ? (id as string) : DEFAULT_SORT;
}

export interface SortContext {
  now: number;
  home?: string;
  /** The route bin per order id (Lagerort); missing or null sorts last. */
  routeBins?: ReadonlyMap<string, string | null>;
  binPreference?: (binCode: string) => number;
}

type Compare = (a: QueueFact, b: QueueFact) => number;

const BUCKET_ORDER: Record<DueBucket, number> = { over: 0, soon: 1, today: 2, later: 3, none: 4 };
const ZONE_ORDER: Record<DestinationZone, number> = { third: 0, eu: 1, inland: 2, unknown: 3 };
// A missing SKU compares as the highest character, so it sorts after every SKU.
const NO_SKU = "\uffff";

/** German collation, one collator for all comparisons (a locale argument per call is slow on thousands of rows). */
export const GERMAN = new Intl.Collator("de").compare;

const byAge: Compare = (a, b) => a.createdAt - b.createdAt || GERMAN(a.id, b.id);
const byDue: Compare = (a, b) => {
  if (a.deadline === b.deadline) return byAge(a, b);
  if (a.deadline === null) return 1;
  if (b.deadline === null) return -1;
  return a.deadline - b.deadline || byAge(a, b);
};
const codeUnitOrder = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);
const skuOf = (fact: QueueFact) => fact.singleSku ?? NO_SKU;

function comparator(sortId: string, context: SortContext): Compare {
  switch (sortId) {
    case "due":
      return byDue;
    case "age":
      return byAge;
    case "channel":
      // The channel itself is the rank (see rankOf).
      return byDue;
    case "positions":
      return (a, b) => a.positions - b.positions || a.units - b.units || byDue(a, b);
    case "zone":
      // The zone itself is the rank (see rankOf).
      return (a, b) => codeUnitOrder(a.country, b.country) || byDue(a, b);
    case "bin":
      return byRouteBin(context);
    default:
      // Due bucket, express, single position and SKU are the rank (see rankOf).
      return byDue;
  }
}

/** Each distinct text's place in German collation; texts that collate equal share a place. */
function collationRanks(texts: Iterable<string>): Map<string, number> {
  const distinct = [...new Set(texts)].sort(GERMAN);
  const ranks = new Map<string, number>();
  distinct.forEach((text, i) => ranks.set(text, i > 0 && GERMAN(distinct[i - 1], text) === 0 ? ranks.get(distinct[i - 1])! : i));
  return ranks;
}

/** The first key of the sorts whose first key takes work to compute: worked out once per fact, not per comparison. */
function rankOf(sortId: string, context: SortContext, facts: readonly QueueFact[]): ((fact: QueueFact) => number) | null {
  const home = context.home ?? HOME_COUNTRY;
  if (sortId === "zone") return (fact) => ZONE_ORDER[destinationZone(fact.country, home)];
  if (sortId === "channel") {
    // A few channels over thousands of orders: collate the channels once, not per comparison.
    const ranks = collationRanks(facts.map((fact) => fact.channel));
    return (fact) => ranks.get(fact.channel)!;
  }
  if (sortId === "pack" || !SORTS.some((sort) => sort.id === sortId)) {
    // Due bucket, then express first, then single positions first, then the SKU in code unit order:
    // one number per fact, so that a comparison is a subtraction and no string comparison.
    const skus = [...new Set(facts.map(skuOf))].sort(codeUnitOrder);
    const skuRanks = new Map(skus.map((sku, i) => [sku, i]));
    return (fact) =>
      ((BUCKET_ORDER[dueBucket(fact.deadline, context.now)] * 2 + (fact.express ? 0 : 1)) * 2 + (fact.positions === 1 ? 0 : 1)) * skus.length +
      skuRanks.get(skuOf(fact))!;
  }
  return null;
}

function byRouteBin({ routeBins, binPreference = () => 1 }: SortContext): Compare {
  const binOf = (fact: QueueFact) => routeBins?.get(fact.id) ?? null;
  return (a, b) => {
    const binA = binOf(a);
    const binB = binOf(b);
    if (binA === binB) return byAge(a, b);
    if (binA === null) return 1;
    if (binB === null) return -1;
    return binPreference(binA) - binPreference(binB) || GERMAN(binA, binB) || byAge(a, b);
  };
}

/** A sorted copy; "desc" reverses the finished order. */
export function sortFacts(facts: readonly QueueFact[], sortId: string, direction: "asc" | "desc", context: SortContext): QueueFact[] {
  const compare = comparator(sortId, context);
  const rank = rankOf(sortId, context, facts);
  const sorted = rank
    ? facts
        .map((fact) => ({ fact, rank: rank(fact) }))
        .sort((a, b) => a.rank - b.rank || compare(a.fact, b.fact))
        .map((entry) => entry.fact)
    : [...facts].sort(compare);
  return direction === "desc" ? sorted.reverse() : sorted;
}
