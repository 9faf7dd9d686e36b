// Reading query parameters the way every list route of the server does: blank means absent,
// numbers must be positive integers, lists are comma-separated; a bad value is a 400.
import { HttpError } from "./reply.js";

export const invalidQuery = (message: string) => new HttpError(400, message, "INVALID_QUERY");

/** The trimmed value, or null when missing or blank. */
export function textParam(params: URLSearchParams, name: string): string | null {
  const value = params.get(name)?.trim() ?? "";
  return value === "" ? null : value;
}

export function csvParam(params: URLSearchParams, name: string, normalise: (item: string) => string = (item) => item): Set<string> | null {
  const value = textParam(params, name);
  if (value === null) return null;
  return new Set(
    value
      .split(",")
      .map((item) => normalise(item.trim()))
      .filter((item) => item !== ""),
  );
}

export function positiveIntegerParam(params: URLSearchParams, name: string, fallback: number): number {
  const value = textParam(params, name);
  if (value === null) return fallback;
  const n = Number(value);
  if (!Number.isInteger(n) || n < 1) throw invalidQuery(`${name} muss eine positive ganze Zahl sein.`);
  return n;
}

export interface Paging {
  page: number;
  perPage: number;
}

export function pagingParams(params: URLSearchParams, defaultPerPage: number, maxPerPage: number): Paging {
  const perPage = positiveIntegerParam(params, "perPage", defaultPerPage);
  if (perPage > maxPerPage) throw invalidQuery(`perPage darf höchstens ${maxPerPage} sein.`);
  return { page: positiveIntegerParam(params, "page", 1), perPage };
}

export interface Pagination {
  page: number;
  perPage: number;
  totalPages: number;
  hasNext: boolean;
  totalItems: number;
}

/**
 * One page of rows. `emptyPages` is what an empty list reports as its number of pages: list
 * routes of orders and shops say 1, the variant search says 0 (pages = ceiling of items / perPage).
 */
export function pageOf<T>(rows: readonly T[], { page, perPage }: Paging, emptyPages: 0 | 1 = 1): { rows: T[]; pagination: Pagination } {
  const totalPages = Math.max(emptyPages, Math.ceil(rows.length / perPage));
  return {
    rows: rows.slice((page - 1) * perPage, page * perPage),
    pagination: { page, perPage, totalPages, hasNext: page < totalPages, totalItems: rows.length },
  };
}
