// The scrolling list of the queue: only the rows in view plus a buffer above and below are in
// the page; blank space stands for the rest. Scrolling redraws once per animation frame, and a
// redraw of the same entries keeps the rows that stay in view (scrolling by a row, or a height
// change after a filter, builds and lays out only the rows that come in).
// Scroll offset and box height are kept here rather than read back from the page: a read after
// the controls above changed would make the browser lay the page out in the middle of a redraw.
import { h } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import { listHeight, ROW_HEIGHT, visibleWindow } from "../logic/queue-window.js";

export interface VirtualList<T> {
  readonly element: HTMLElement;
  /** Shows these entries scrolled to `offset` (clamped to the list); returns the offset in effect. */
  show(entries: readonly T[], offset: number): number;
  scrollTop(): number;
  /** Fits the height to the rest of the window now, and again whenever one of `above` changes size. */
  fitBelow(above: readonly HTMLElement[]): void;
  /** Fits the height to the rest of the window (after a resize of the window). */
  fit(): void;
  /** Rows currently in the page. */
  drawnCount(): number;
}

export function virtualList<T>(life: Lifetime, drawRow: (entry: T) => HTMLElement, onDrawn: (drawn: number, scrollTop: number) => void): VirtualList<T> {
  const rows = h("div", { class: "queue-rows", role: "rowgroup" });
  const element = h("div", { class: "queue-scroll", tabindex: "-1" }, rows);
  let entries: readonly T[] = [];
  let drawn = 0;
  let frame: number | null = null;
  /** The scroll offset and the visible height as last laid out (0 until the box is measured). */
  let offset = 0;
  let viewport = 0;
  let height = "";

  let drawnRange = { start: 0, end: 0 };
  /** The rows in the page by their entry; entries are new objects for every new list. */
  let drawnRows = new Map<T, HTMLElement>();

  function draw(): void {
    const range = visibleWindow(offset, viewport, entries.length);
    rows.style.paddingTop = `${range.padTop}px`;
    rows.style.paddingBottom = `${range.padBottom}px`;
    const next = new Map(entries.slice(range.start, range.end).map((entry) => [entry, drawnRows.get(entry) ?? drawRow(entry)]));
    // A row taken out of the page and put back would be laid out anew: kept rows stay where they are.
    for (const [entry, row] of drawnRows) if (next.get(entry) !== row) row.remove();
    let place = rows.firstChild;
    for (const row of next.values()) {
      if (row === place) place = place.nextSibling;
      else rows.insertBefore(row, place);
    }
    drawnRows = next;
    drawnRange = range;
    drawn = range.end - range.start;
    onDrawn(drawn, offset);
  }

  function drawSoon(): void {
    frame ??= requestAnimationFrame(() => {
      frame = null;
      draw();
    });
  }

  element.addEventListener(
    "scroll",
    () => {
      // Layout is current when the page scrolls: reading the offset costs nothing here.
      offset = element.scrollTop;
      drawSoon();
    },
    { signal: life.signal, passive: true },
  );
  // Observers report after layout, so their sizes are read without forcing one.
  const boxSize = new ResizeObserver(() => {
    if (element.clientHeight === viewport) return;
    viewport = element.clientHeight;
    // A few pixels more or less (a control above appeared) mostly leave the same rows in view.
    const range = visibleWindow(offset, viewport, entries.length);
    if (range.start !== drawnRange.start || range.end !== drawnRange.end) draw();
  });
  boxSize.observe(element);
  const aboveSize = new ResizeObserver(() => fit());
  life.add(() => {
    boxSize.disconnect();
    aboveSize.disconnect();
    if (frame !== null) cancelAnimationFrame(frame);
  });

  function fit(): void {
    const top = element.isConnected ? element.getBoundingClientRect().top : 0;
    const next = `${listHeight(window.innerHeight, top)}px`;
    if (next !== height) element.style.height = height = next;
  }

  return {
    element,
    show(next, wanted) {
      entries = next;
      // The browser's clamp, worked out here: the rows' full height less the visible height.
      const target = Math.max(0, Math.min(wanted, entries.length * ROW_HEIGHT - viewport));
      const moved = target !== offset;
      offset = target;
      draw();
      // Only a real move is written (it lays the list out at once); the scroll event that follows
      // reports where the browser put it.
      if (moved) element.scrollTop = target;
      return offset;
    },
    scrollTop: () => offset,
    fitBelow(above) {
      for (const node of above) aboveSize.observe(node);
    },
    fit,
    drawnCount: () => drawn,
  };
}
