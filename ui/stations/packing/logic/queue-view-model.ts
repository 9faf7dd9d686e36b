// One pass from the facts of the listed orders to everything the start view draws: searched,
// faceted, counted per quick filter, filtered, sorted and (optionally) bundled, with the facet
// options, chips, texts and the empty message. Runs on the whole set on every change; what does
// not depend on the time, the quick filter or the sort is kept while the facts, the search and the
// facet choice stay the same.
import { activeFacetChips, applyFacets, FACETS, facetOptions, matchesQuery, type FacetChip, type FacetOption, type FacetSelection } from "./queue-facets.js";
import type { QueueFact } from "./queue-fact.js";
import { keepLast } from "./queue-memo.js";
import { bundleEntries, plainEntries, type QueueEntry } from "./queue-entries.js";
import { effectiveSegment, inSegment, offeredSegments, segmentCounts, type Segment } from "./queue-segments.js";
import { sortFacts, type SortContext } from "./queue-sort.js";
import { countTagText, emptyListMessage } from "./queue-texts.js";

export interface QueueViewInput {
  /** Facts of the loaded orders that pass the active filters. */
  facts: readonly QueueFact[];
  query: string;
  segment: string;
  facets: FacetSelection;
  sort: string;
  direction: "asc" | "desc";
  bundle: boolean;
  articleFilter: boolean;
  hidePartial: boolean;
  hideNoStock: boolean;
  /** Loaded orders before the active filters: for the empty message. */
  loaded: { count: number; partials: number };
  context: SortContext;
}

export interface QueueViewModel {
  /** The quick filter in effect (the chosen one, or "Alle" when it has no hits). */
  segment: Segment;
  offered: Segment[];
  counts: Record<string, number>;
  options: Record<string, FacetOption[]>;
  chips: FacetChip[];
  /** The sorted facts of the list, before bundling: what the next-order step walks. */
  visible: QueueFact[];
  entries: QueueEntry[];
  countTag: string;
  /** The text shown instead of an empty list; null when there are entries. */
  emptyMessage: string | null;
}

/** What depends only on the facts, the search and the facet choice. */
interface FacetStage {
  faceted: QueueFact[];
  options: Record<string, FacetOption[]>;
  chips: FacetChip[];
  total: number;
}

function facetStage(input: QueueViewInput): FacetStage {
  const searched = input.query.trim() === "" ? [...input.facts] : input.facts.filter((fact) => matchesQuery(fact, input.query));
  return {
    faceted: applyFacets(searched, input.facets, { home: input.context.home }),
    options: facetOptions(searched, input.facets, input.context.home),
    chips: activeFacetChips(input.facets),
    total: input.facts.filter((fact) => fact.held === null && !fact.fba).length,
  };
}

/**
 * The view model function of one list. The caller hands a new facts array whenever a fact changed
 * (an order, a hold, a skip count or a stock level): the facet stage is kept by its identity.
 */
export function createQueueViewModel(): (input: QueueViewInput) => QueueViewModel {
  const kept = keepLast<FacetStage>();
  return (input) => {
    const choice = JSON.stringify(FACETS.map((facet) => input.facets[facet.id] ?? []));
    const { faceted, options, chips, total } = kept([input.facts, input.query, input.context.home, choice], () => facetStage(input));
    const counts = segmentCounts(faceted, input.context.now);
    const segment = effectiveSegment(input.segment, counts);
    const visible = sortFacts(
      faceted.filter((fact) => inSegment(segment, fact, input.context.now)),
      input.sort,
      input.direction,
      input.context,
    );
    const narrowed = input.query.trim() !== "" || chips.length > 0 || segment.id !== "all";
    return {
      segment,
      offered: offeredSegments(counts),
      counts,
      options,
      chips,
      visible,
      entries: input.bundle ? bundleEntries(visible) : plainEntries(visible),
      countTag: countTagText(visible.length, total, input.articleFilter),
      emptyMessage:
        visible.length > 0
          ? null
          : emptyListMessage({
              articleFilter: input.articleFilter,
              narrowed,
              partialHiddenWithPartials: input.hidePartial && input.loaded.partials > 0,
              hideNoStockWithOrders: input.hideNoStock && input.loaded.count > 0,
            }),
    };
  };
}
