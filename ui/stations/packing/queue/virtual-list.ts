// The scrolling list of the queue: only the rows in view plus a buffer above and below are in
// the page; blank space stands for the rest. Scrolling redraws once per animation frame.
import { h } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import { listHeight, ROW_HEIGHT, visibleWindow } from "../logic/queue-window.js";

export interface VirtualList<T> {
  readonly element: HTMLElement;
  /** Shows these entries scrolled to `offset` (clamped to the list); returns the offset in effect. */
  show(entries: readonly T[], offset: number): number;
  scrollTop(): number;
  /** Fits the height to the rest of the window; the next show draws for it. */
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

  function draw(): void {
    const range = visibleWindow(element.scrollTop, element.clientHeight, entries.length);
    rows.style.paddingTop = `${range.padTop}px`;
    rows.style.paddingBottom = `${range.padBottom}px`;
    rows.replaceChildren(...entries.slice(range.start, range.end).map(drawRow));
    drawn = range.end - range.start;
    onDrawn(drawn, element.scrollTop);
  }

  element.addEventListener(
    "scroll",
    () => {
      if (frame !== null) return;
      frame = requestAnimationFrame(() => {
        frame = null;
        draw();
      });
    },
    { signal: life.signal, passive: true },
  );
  life.add(() => {
    if (frame !== null) cancelAnimationFrame(frame);
  });

  function fit(): void {
    const top = element.isConnected ? element.getBoundingClientRect().top : 0;
    element.style.height = `${listHeight(window.innerHeight, top)}px`;
  }

  return {
    element,
    show(next, offset) {
      entries = next;
      rows.style.paddingBottom = `${entries.length * ROW_HEIGHT}px`;
      element.scrollTop = Math.max(0, offset);
      draw();
      return element.scrollTop;
    },
    scrollTop: () => element.scrollTop,
    fit,
    drawnCount: () => drawn,
  };
}
