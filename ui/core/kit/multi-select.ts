import { clear, h } from "./dom.js";
import { filterOptions, orderedSelection, selectionSummary, shouldCommit, toggleSelection, type MultiSelectOption } from "./logic/multi-select-logic.js";

export type { MultiSelectOption } from "./logic/multi-select-logic.js";

export interface MultiSelectConfig {
  label: string;
  options: readonly MultiSelectOption[];
  selected?: Iterable<string>;
  /** Called once when the panel closes with a selection that differs from the one it opened with. */
  onCommit?: (ids: string[]) => void;
  allLabel?: string;
  /** More options than this show a search field. */
  searchAbove?: number;
}

/** A compact multiple-choice dropdown working on its own copy of the selection. */
export function multiSelect({ label, options, selected = [], onCommit, allLabel = "Alle", searchAbove = 8 }: MultiSelectConfig): HTMLElement {
  let current = orderedSelection(options, selected);
  let openedWith: string[] | null = null;
  let query = "";

  const summary = h("span", { class: "ms-summary" });
  const trigger = h(
    "button",
    { type: "button", class: "ms-trigger", "aria-haspopup": "true", "aria-expanded": "false", onClick: () => (openedWith ? close() : open()) },
    h("span", { class: "ms-label" }, label),
    summary,
    h("span", { class: "ms-caret", "aria-hidden": "true" }, "▾"),
  );
  const list = h("div", { class: "ms-list" });
  const search =
    options.length > searchAbove
      ? h("input", {
          type: "search",
          class: "ms-search",
          placeholder: "Suchen …",
          "aria-label": "Suchen",
          onInput: (event: Event) => {
            query = (event.target as HTMLInputElement).value;
            renderList();
          },
        })
      : null;
  const panel = h(
    "div",
    { class: "ms-panel", hidden: true },
    search,
    list,
    h("button", { type: "button", class: "ms-clear ghost", onClick: () => setSelection([]) }, "✕ Auswahl löschen"),
  );
  const root = h("div", { class: "multi-select" }, trigger, panel);

  root.addEventListener("keydown", (event) => {
    if (event.key !== "Escape" || !openedWith) return;
    event.preventDefault();
    event.stopPropagation();
    close();
    trigger.focus();
  });

  const onOutsidePress = (event: Event) => {
    if (!root.isConnected) return detachOutside();
    if (!root.contains(event.target as Node)) close();
  };
  const detachOutside = () => document.removeEventListener("pointerdown", onOutsidePress, true);

  /** Keeps the list as it is, so a ticked checkbox keeps the focus. */
  function select(ids: string[]): void {
    current = ids;
    summary.textContent = selectionSummary(options, current, allLabel);
  }

  function setSelection(ids: string[]): void {
    select(ids);
    renderList();
  }

  function renderList(): void {
    const visible = filterOptions(options, query);
    clear(list).append(
      ...(visible.length === 0
        ? [h("div", { class: "ms-none" }, "Nichts gefunden")]
        : visible.map((option) =>
            h(
              "label",
              { class: "ms-option" },
              h("input", {
                type: "checkbox",
                checked: current.includes(option.id),
                onChange: (event: Event) => select(toggleSelection(options, current, option.id, (event.target as HTMLInputElement).checked)),
              }),
              h("span", null, option.name),
            ),
          )),
    );
  }

  function open(): void {
    openedWith = [...current];
    query = "";
    if (search) search.value = "";
    renderList();
    panel.hidden = false;
    trigger.setAttribute("aria-expanded", "true");
    document.addEventListener("pointerdown", onOutsidePress, true);
    search?.focus();
  }

  function close(): void {
    if (!openedWith) return;
    const before = openedWith;
    openedWith = null;
    panel.hidden = true;
    trigger.setAttribute("aria-expanded", "false");
    detachOutside();
    if (shouldCommit(before, current)) onCommit?.([...current]);
  }

  select(current);
  return root;
}
