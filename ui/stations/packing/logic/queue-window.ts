// Only the visible rows plus a buffer are drawn, so thousands of open orders scroll smoothly.

/** Fixed height of one row in px. */
export const ROW_HEIGHT = 70;
/** Rows drawn above and below the visible ones. */
export const ROW_BUFFER = 6;

export interface VisibleWindow {
  start: number;
  end: number;
  /** Blank space above and below the drawn rows, in px. */
  padTop: number;
  padBottom: number;
}

const finiteOrZero = (value: number) => (Number.isFinite(value) ? value : 0);

/** The rows to draw for a scroll offset and viewport height; a container not yet measured shows the top rows. */
export function visibleWindow(scrollTop: number, viewportHeight: number, count: number): VisibleWindow {
  if (!(count > 0)) return { start: 0, end: 0, padTop: 0, padBottom: 0 };
  const first = Math.floor(Math.max(0, finiteOrZero(scrollTop)) / ROW_HEIGHT);
  const visible = Math.max(1, Math.ceil(Math.max(0, finiteOrZero(viewportHeight)) / ROW_HEIGHT));
  const start = Math.max(0, Math.min(count - 1, first) - ROW_BUFFER);
  const end = Math.min(count, first + visible + ROW_BUFFER);
  return { start, end, padTop: start * ROW_HEIGHT, padBottom: (count - end) * ROW_HEIGHT };
}

/** The list takes the rest of the window, at least four rows; 800 px when the window cannot be measured. */
export function listHeight(windowHeight: number, containerTop: number): number {
  const height = Number.isFinite(windowHeight) && windowHeight > 0 ? windowHeight : 800;
  return Math.max(4 * ROW_HEIGHT, Math.floor(height - finiteOrZero(containerTop) - 96));
}
