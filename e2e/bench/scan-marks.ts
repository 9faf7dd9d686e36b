// What the scan benchmarks measure inside the page, the same in Chromium and in the desktop window:
// the last key of a scanner burst into the pack view's scan field, the first change of the lines
// after it, and the frame after that (a task queued from its callback runs once it is painted).
// The scripts are plain text so that both a playwright page and a WebDriver session can run them.

export interface ScanTiming {
  /** Last key to the changed row in the DOM. */
  dom: number;
  /** Last key to the frame with the change painted. */
  painted: number;
}

/** Installs the marks on the drawn pack view; `window.__scan.result` then holds one scan's timing. */
export const INSTALL_SCAN_MARKS = `(() => {
  const marks = (window.__scan = { lastKey: 0, armed: false, result: null });
  document.querySelector(".pack-scan-input").addEventListener("keydown", () => {
    marks.lastKey = performance.now();
    marks.armed = true;
  });
  // A count written into its row, or a row built anew; pictures and hints that load meanwhile are no tick.
  const isTick = (record) =>
    (record.target.nodeType === 1 ? record.target : record.target.parentElement)?.closest(".pack-line-qty") ||
    [...record.addedNodes].some((node) => node.classList?.contains("pack-line"));
  new MutationObserver((records) => {
    if (!marks.armed || !records.some(isTick)) return;
    marks.armed = false;
    const key = marks.lastKey;
    const dom = performance.now() - key;
    requestAnimationFrame(() => setTimeout(() => (marks.result = { dom, painted: performance.now() - key })));
  }).observe(document.querySelector(".pack-lines"), { subtree: true, childList: true, characterData: true });
  return true;
})()`;

/** Forgets the last timing, before the next burst. */
export const RESET_SCAN_MARK = `(window.__scan.result = null, true)`;

/** The last scan's timing, or null while it is not painted yet. */
export const SCAN_MARK = `window.__scan.result`;

/** The same frame wait with nothing changed, `rounds` times: what any change costs before it can be seen. */
export const idleFramesScript = (rounds: number) => `(async () => {
  const waits = [];
  for (let i = 0; i < ${rounds}; i++) {
    await new Promise((resolve) => setTimeout(resolve, 7 + (i % 11)));
    const start = performance.now();
    await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
    waits.push(performance.now() - start);
  }
  return waits;
})()`;

/** The article codes of the benchmark's order, from its last line upwards (the first ones are off screen). */
export const scanCodes = (lines: number, scans: number) => Array.from({ length: scans }, (_, i) => `PACK-${String(lines - i).padStart(3, "0")}`);

function summary(values: number[]): string {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q: number) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))].toFixed(1);
  return `min ${sorted[0].toFixed(1)} ms, p50 ${at(0.5)} ms, p95 ${at(0.95)} ms, max ${sorted.at(-1)!.toFixed(1)} ms (${sorted.length} scans)`;
}

export function printScanFigures(cold: ScanTiming[], warm: ScanTiming[], idle: number[], progress: string): void {
  console.log(`scan to painted row, first scan of a code (one variant search at the devserver): ${summary(cold.map((t) => t.painted))}`);
  console.log(`  of which last key to the changed row: ${summary(cold.map((t) => t.dom))}`);
  console.log(`scan to painted row, repeated code (lookup kept by the view): ${summary(warm.map((t) => t.painted))}`);
  console.log(`  of which last key to the changed row: ${summary(warm.map((t) => t.dom))}`);
  console.log(`next frame with nothing changed (the floor of the method): ${summary(idle)}`);
  console.log(`goal: within one frame (16 ms); checklist after the run: ${progress}`);
}
