// The archive pages on the client: every visible order is loaded, then shown 25 at a time.

export const ARCHIVE_PAGE_SIZE = 25;

export interface ArchivePagination {
  page: number;
  totalPages: number;
  totalCount: number;
  hasPrevious: boolean;
  hasNext: boolean;
}

/** The rows of `page`; a page beyond the end becomes the last one, below 1 the first. */
export function archivePage<T>(items: readonly T[], page: number): { rows: T[]; pagination: ArchivePagination } {
  const totalPages = Math.max(1, Math.ceil(items.length / ARCHIVE_PAGE_SIZE));
  const shown = Math.min(Math.max(1, Math.floor(page) || 1), totalPages);
  const start = (shown - 1) * ARCHIVE_PAGE_SIZE;
  return {
    rows: items.slice(start, start + ARCHIVE_PAGE_SIZE),
    pagination: { page: shown, totalPages, totalCount: items.length, hasPrevious: shown > 1, hasNext: shown < totalPages },
  };
}

export function pagerText({ page, totalPages, totalCount }: ArchivePagination): string {
  return `Seite ${page} / ${totalPages} · ${totalCount} gesamt`;
}
