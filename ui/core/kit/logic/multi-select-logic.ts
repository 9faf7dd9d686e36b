// The multi-select's decisions: what the trigger says, which options the search shows,
// and whether closing the panel commits.

export interface MultiSelectOption {
  id: string;
  name: string;
}

/** Trigger summary: nothing chosen → allLabel, one → its name, several → "{n} gewählt". */
export function selectionSummary(options: readonly MultiSelectOption[], selected: readonly string[], allLabel = "Alle"): string {
  if (selected.length === 0) return allLabel;
  if (selected.length > 1) return `${selected.length} gewählt`;
  return options.find((option) => option.id === selected[0])?.name ?? "1 gewählt";
}

/** Options whose name contains the query, ignoring case; a blank query keeps all. */
export function filterOptions(options: readonly MultiSelectOption[], query: string): MultiSelectOption[] {
  const needle = query.trim().toLocaleLowerCase("de");
  return needle ? options.filter((option) => option.name.toLocaleLowerCase("de").includes(needle)) : [...options];
}

/** Whether the selection on closing differs from the one the panel opened with (order ignored). */
export function shouldCommit(before: readonly string[], after: readonly string[]): boolean {
  const initial = new Set(before);
  const current = new Set(after);
  return initial.size !== current.size || [...current].some((id) => !initial.has(id));
}

/** Turns one option on or off; see orderedSelection for the order. */
export function toggleSelection(options: readonly MultiSelectOption[], selected: readonly string[], id: string, on: boolean): string[] {
  const next = new Set(selected);
  if (on) next.add(id);
  else next.delete(id);
  return orderedSelection(options, next);
}

/** The selected ids without repeats in the options' order; ids not among the options are kept at the end. */
export function orderedSelection(options: readonly MultiSelectOption[], selected: Iterable<string>): string[] {
  const chosen = new Set(selected);
  const known = options.map((option) => option.id).filter((id) => chosen.has(id));
  const unknown = [...chosen].filter((id) => !options.some((option) => option.id === id));
  return [...known, ...unknown];
}
