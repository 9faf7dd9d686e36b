// The quick filters of the pack queue. Held orders show only under "Gesperrt" and Amazon FBA
// orders only under "Amazon FBA", so that nobody packs them by accident.
import type { QueueFact } from "./queue-fact.js";
import { dueBucket, type DueBucket } from "./queue-time.js";
import { isThirdCountry } from "./queue-zones.js";

/** From this many skips an order is flagged; one skip is normal. */
export const SKIP_ALERT = 2;

export interface Segment {
  id: string;
  label: string;
  /** Whether the fact belongs here; `due` is its deadline's bucket now. */
  test: (fact: QueueFact, due: DueBucket) => boolean;
}

function packable(fact: QueueFact): boolean {
  return fact.held === null && !fact.fba;
}

export const SEGMENTS: readonly Segment[] = [
  { id: "all", label: "Alle", test: (fact) => packable(fact) },
  { id: "over", label: "Überfällig", test: (fact, due) => packable(fact) && due === "over" },
  { id: "soon", label: "Unter 4 Std.", test: (fact, due) => packable(fact) && due === "soon" },
  { id: "today", label: "Heute fällig", test: (fact, due) => packable(fact) && (due === "over" || due === "soon" || due === "today") },
  { id: "express", label: "Express", test: (fact) => packable(fact) && fact.express },
  { id: "single", label: "Einzelposition", test: (fact) => packable(fact) && fact.positions === 1 },
  { id: "multi", label: "Mehrpositionen", test: (fact) => packable(fact) && fact.positions > 1 },
  { id: "third", label: "Zollpflichtig", test: (fact) => packable(fact) && isThirdCountry(fact.country) },
  { id: "nostock", label: "Ohne Bestand", test: (fact) => packable(fact) && fact.stock === "none" },
  { id: "address", label: "Adresse prüfen", test: (fact) => packable(fact) && fact.addressIncomplete },
  { id: "skipped", label: "Mehrfach übersprungen", test: (fact) => packable(fact) && fact.skips >= SKIP_ALERT },
  { id: "held", label: "Gesperrt", test: (fact) => fact.held !== null },
  { id: "fba", label: "Amazon FBA", test: (fact) => fact.fba },
];

/** Quick filters that stay offered without hits ("nostock" starts the stock lookup when chosen). */
export const ALWAYS_OFFERED_SEGMENTS: ReadonlySet<string> = new Set(["all", "nostock"]);

/** The quick filter of the id; an unknown id gives the first ("Alle"). */
export function segmentById(id: string | null | undefined): Segment {
  return SEGMENTS.find((segment) => segment.id === id) ?? SEGMENTS[0];
}

/** Whether the fact belongs to the quick filter at `now`. */
export function inSegment(segment: Segment, fact: QueueFact, now: number): boolean {
  return segment.test(fact, dueBucket(fact.deadline, now));
}

export function segmentCounts(facts: readonly QueueFact[], now: number): Record<string, number> {
  const counts: Record<string, number> = Object.fromEntries(SEGMENTS.map((segment) => [segment.id, 0]));
  for (const fact of facts) {
    // One bucket per fact for all thirteen filters.
    const due = dueBucket(fact.deadline, now);
    for (const segment of SEGMENTS) if (segment.test(fact, due)) counts[segment.id] += 1;
  }
  return counts;
}

/** The chosen quick filter, or "all" when it has no hits (except the ones always offered). */
export function effectiveSegment(id: string, counts: Record<string, number>): Segment {
  const segment = segmentById(id);
  return ALWAYS_OFFERED_SEGMENTS.has(segment.id) || (counts[segment.id] ?? 0) > 0 ? segment : SEGMENTS[0];
}

/** The quick filters to offer: every one with hits, and the ones always offered. */
export function offeredSegments(counts: Record<string, number>): Segment[] {
  return SEGMENTS.filter((segment) => ALWAYS_OFFERED_SEGMENTS.has(segment.id) || (counts[segment.id] ?? 0) > 0);
}
