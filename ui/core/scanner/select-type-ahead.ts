// Type-ahead on a focused select. The scanner shield swallows every character key on a
// select (so a scan cannot change the selection); keys that turn out to be typing are
// replayed here the way the engine's own type-ahead would treat them.

export const TYPE_AHEAD_RESET_MS = 1000;

export interface TypeAheadState {
  query: string;
  time: number;
}

export interface TypeAheadChoice {
  /** Index of the option to select, or null when nothing matches. */
  index: number | null;
  state: TypeAheadState;
}

export function normaliseTypeAhead(text: string): string {
  return text.normalize("NFKC").toLowerCase();
}

/**
 * Appends the characters to the previous query when that was under a second ago, picks the
 * first enabled option starting with the query, and falls back to the new characters alone.
 */
export function chooseTypeAheadOption(
  options: ReadonlyArray<{ text: string; disabled: boolean }>,
  previous: TypeAheadState | null,
  chars: string,
  time: number,
): TypeAheadChoice {
  const fresh = normaliseTypeAhead(chars);
  const appended = previous && time - previous.time < TYPE_AHEAD_RESET_MS ? previous.query + fresh : fresh;
  const find = (query: string) => options.findIndex((option) => !option.disabled && normaliseTypeAhead(option.text.trim()).startsWith(query));
  let query = appended;
  let index = find(appended);
  if (index < 0 && appended !== fresh) {
    index = find(fresh);
    if (index >= 0) query = fresh;
  }
  return { index: index < 0 ? null : index, state: { query, time } };
}

/** Applies type-ahead to a select, sending change notifications when the selection moves. */
export function replayTypeAhead(select: HTMLSelectElement, previous: TypeAheadState | null, chars: string, time: number): TypeAheadState {
  const options = Array.from(select.options, (option) => ({ text: option.text, disabled: option.disabled }));
  const { index, state } = chooseTypeAheadOption(options, previous, chars, time);
  if (index !== null && index !== select.selectedIndex) {
    select.selectedIndex = index;
    select.dispatchEvent(new Event("input", { bubbles: true }));
    select.dispatchEvent(new Event("change", { bubbles: true }));
  }
  return state;
}
