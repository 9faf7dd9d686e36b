// The "issues" counter, refreshed on entering the shell and at most once a minute on navigation.
// In the same rhythm the carrier status refreshes itself. Failures never show.
import { countOpenIssues } from "./nav-logic.js";

export const ISSUE_COUNT_INTERVAL_MS = 60_000;

export interface IssueCounterDeps {
  loadBoard(): Promise<unknown>;
  setCount(count: number): void;
  /** Forced with a forced count (entering the shell), so another tenant's disruptions never linger. */
  refreshCarrierStatus?(force: boolean): unknown;
  /** Whether the board is worth loading (its view is registered). */
  boardShown(): boolean;
  now?(): number;
}

export function createIssueCounter({ loadBoard, setCount, refreshCarrierStatus, boardShown, now = () => Date.now() }: IssueCounterDeps) {
  let lastRun: number | null = null;

  return function refreshIssueCount({ force = false }: { force?: boolean } = {}): void {
    const time = now();
    if (!force && lastRun !== null && time - lastRun < ISSUE_COUNT_INTERVAL_MS) return;
    lastRun = time;
    try {
      Promise.resolve(refreshCarrierStatus?.(force)).catch(() => {});
    } catch {
      // ignored: a status refresh never disturbs navigation
    }
    if (!boardShown()) return;
    loadBoard().then(
      (answer) => setCount(countOpenIssues(answer)),
      () => {},
    );
  };
}
