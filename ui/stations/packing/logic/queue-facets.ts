// Free-text search and facets of the pack queue. Within one facet the chosen values combine with
// OR, between facets with AND; option counts of a facet are taken with all other facets applied,
// so a count always says how many orders choosing that value would show.
import type { QueueFact } from "./queue-fact.js";
import { GERMAN } from "./queue-sort.js";
import { destinationZone, HOME_COUNTRY } from "./queue-zones.js";

export interface Facet {
  id: string;
  label: string;
  values: (fact: QueueFact, home: string) => string[];
  valueLabel: (value: string) => string;
}

const ZONE_LABELS: Record<string, string> = { inland: "Inland", eu: "EU", third: "Drittland", unknown: "Unbekannt" };
const POSITION_LABELS: Record<string, string> = { single: "Einzelposition", multi: "Mehrere Positionen" };
const FLAG_LABELS: Record<string, string> = { express: "Express", partial: "Teilversand", packstation: "Packstation/Filiale" };
const asIs = (value: string) => value;

export const FACETS: readonly Facet[] = [
  { id: "zone", label: "Zielgebiet", values: (fact, home) => [destinationZone(fact.country, home)], valueLabel: (value) => ZONE_LABELS[value] ?? value },
  { id: "country", label: "Land", values: (fact) => [fact.country.toUpperCase() || "—"], valueLabel: asIs },
  { id: "channel", label: "Kanal", values: (fact) => [fact.channel || "—"], valueLabel: asIs },
  {
    id: "positions",
    label: "Positionen",
    values: (fact) => [fact.positions === 1 ? "single" : "multi"],
    valueLabel: (value) => POSITION_LABELS[value] ?? value,
  },
  {
    id: "flags",
    label: "Kennzeichen",
    values: (fact) => (["express", "partial", "packstation"] as const).filter((flag) => fact[flag]),
    valueLabel: (value) => FLAG_LABELS[value] ?? value,
  },
];

/** Chosen values per facet id. */
export type FacetSelection = Readonly<Record<string, readonly string[]>>;

/** Every whitespace-separated word of the query occurs in the fact's search text. */
export function matchesQuery(fact: QueueFact, query: string): boolean {
  const words = query.toLowerCase().split(/\s+/).filter(Boolean);
  return words.every((word) => fact.search.includes(word));
}

// A fact's values per facet, in FACETS order, worked out once per fact object (facts are replaced,
// never changed): a facet change counts 10,000 facts without building their values again.
const factValues = new WeakMap<QueueFact, { home: string; values: readonly (readonly string[])[] }>();

function facetValuesOf(fact: QueueFact, home: string): readonly (readonly string[])[] {
  const kept = factValues.get(fact);
  if (kept?.home === home) return kept.values;
  const values = FACETS.map((facet) => facet.values(fact, home));
  factValues.set(fact, { home, values });
  return values;
}

const passes = (values: readonly string[], chosen: readonly string[]) => values.some((value) => chosen.includes(value));

/** The facts passing every facet, optionally leaving one facet out. */
export function applyFacets(facts: readonly QueueFact[], selection: FacetSelection, options: { omit?: string; home?: string } = {}): QueueFact[] {
  const home = options.home ?? HOME_COUNTRY;
  const active = FACETS.map((facet, i) => ({ i, chosen: facet.id === options.omit ? [] : (selection[facet.id] ?? []) })).filter(
    ({ chosen }) => chosen.length > 0,
  );
  return facts.filter((fact) => {
    const values = facetValuesOf(fact, home);
    return active.every(({ i, chosen }) => passes(values[i], chosen));
  });
}

export interface FacetOption {
  value: string;
  label: string;
  count: number;
  selected: boolean;
}

const byCountThenLabel = (a: FacetOption, b: FacetOption) => b.count - a.count || GERMAN(a.label, b.label);

/**
 * Options per facet over the searched facts with all other facets applied; empty options only when
 * chosen. One pass over the facts: a fact counts for every facet when it passes all of them, and
 * only for the one facet it fails when it fails exactly one.
 */
export function facetOptions(facts: readonly QueueFact[], selection: FacetSelection, home = HOME_COUNTRY): Record<string, FacetOption[]> {
  const counts = FACETS.map(() => new Map<string, number>());
  const chosen = FACETS.map((facet) => selection[facet.id] ?? []);
  for (const fact of facts) {
    const values = facetValuesOf(fact, home);
    let failed = -1;
    let failures = 0;
    for (let i = 0; i < FACETS.length && failures < 2; i += 1) {
      if (chosen[i].length > 0 && !passes(values[i], chosen[i])) {
        failed = i;
        failures += 1;
      }
    }
    if (failures > 1) continue;
    // A fact's values within one facet are distinct (one value, or distinct flags).
    for (let i = 0; i < FACETS.length; i += 1) {
      if (failures === 1 && i !== failed) continue;
      for (const value of values[i]) counts[i].set(value, (counts[i].get(value) ?? 0) + 1);
    }
  }
  const result: Record<string, FacetOption[]> = {};
  FACETS.forEach((facet, i) => {
    for (const value of chosen[i]) if (!counts[i].has(value)) counts[i].set(value, 0);
    result[facet.id] = [...counts[i]]
      .map(([value, count]) => ({ value, label: facet.valueLabel(value), count, selected: chosen[i].includes(value) }))
      .filter((option) => option.count > 0 || option.selected)
      .sort(byCountThenLabel);
  });
  return result;
}

export interface FacetChip {
  facetId: string;
  value: string;
  text: string;
}

/** The chosen values as chips "{facet label}: {value label}", in facet order. */
export function activeFacetChips(selection: FacetSelection): FacetChip[] {
  return FACETS.flatMap((facet) =>
    (selection[facet.id] ?? []).map((value) => ({ facetId: facet.id, value, text: `${facet.label}: ${facet.valueLabel(value)}` })),
  );
}
