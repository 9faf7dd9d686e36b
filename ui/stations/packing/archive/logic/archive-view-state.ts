// What the archive remembers while an order is looked at (the detail view unmounts it), and the
// order list query it stands for. Pages are the client's: the query always asks for all of today.
import type { Query } from "../../../../core/api/types.js";

export type StatusFilter = "all" | "SHIPPED" | "PARTIALLY_SHIPPED";

export const STATUS_FILTERS: ReadonlyArray<{ value: StatusFilter; label: string }> = [
  { value: "all", label: "Heute versendet" },
  { value: "SHIPPED", label: "Vollständig versendet" },
  { value: "PARTIALLY_SHIPPED", label: "Teilweise versandt" },
];

/** The article the list is narrowed to: the scanned or typed code and the variant it stands for. */
export interface ArchiveArticle {
  code: string;
  variantId: string;
  sku: string;
  label: string;
}

export interface ArchiveViewState {
  page: number;
  search: string;
  status: StatusFilter;
  article: ArchiveArticle | null;
}

/** Rows per order list request; a shorter page is the last. */
export const ARCHIVE_REQUEST_SIZE = 100;

export function freshArchiveViewState(): ArchiveViewState {
  return { page: 1, search: "", status: "all", article: null };
}

export function isStatusFilter(value: unknown): value is StatusFilter {
  return STATUS_FILTERS.some((filter) => filter.value === value);
}

/** Page 1 without search, status or article: the view the module-wide cache keeps. */
export function isDefaultView(state: ArchiveViewState): boolean {
  return state.page === 1 && state.search === "" && state.status === "all" && state.article === null;
}

/** Midnight of `now`'s local day as ISO text: every order shipped today was changed since then. */
export function startOfLocalDay(now: number): string {
  const day = new Date(now);
  return new Date(day.getFullYear(), day.getMonth(), day.getDate()).toISOString();
}

export function archiveQuery(state: ArchiveViewState, page: number, now: number): Query {
  return {
    page: String(page),
    perPage: String(ARCHIVE_REQUEST_SIZE),
    fulfillmentStatus: state.status === "all" ? "SHIPPED,PARTIALLY_SHIPPED" : state.status,
    updatedSince: startOfLocalDay(now),
    sortDir: "desc",
    search: state.search || undefined,
    variantId: state.article?.variantId || undefined,
    sku: state.article?.sku || undefined,
  };
}
