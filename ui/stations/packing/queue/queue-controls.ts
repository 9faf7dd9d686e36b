// The head of the pack queue: search, quick filters with counts, the "Filter" panel with facets
// and chips, sort and direction, the check boxes, organisation and shop filters, the count tag and
// "✕ Alles zurücksetzen". The controls change the list state; the view decides what follows.
import { h, multiSelect, type MultiSelectOption } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import { deviceStore } from "../../../core/storage/device-store.js";
import { FACETS } from "../logic/queue-facets.js";
import { SORTS } from "../logic/queue-sort.js";
import { QUEUE_DEVICE_KEYS } from "../logic/queue-texts.js";
import type { QueueViewModel } from "../logic/queue-view-model.js";
import type { QueueListState } from "./list-state.js";

export const SEARCH_DEBOUNCE_MS = 120;

/** "redraw": the loaded list is drawn anew; "reload": the filters change what is loaded. */
export type ControlChange = "redraw" | "reload";

export interface ScopeOptions {
  organizations: MultiSelectOption[];
  shops: MultiSelectOption[];
}

export interface QueueControls {
  readonly element: HTMLElement;
  readonly search: HTMLInputElement;
  update(model: QueueViewModel, scope: ScopeOptions, extra: { partialsPresent: boolean }): void;
}

export function deviceFlag(key: string): boolean {
  return deviceStore.get(key) === "1";
}

function setDeviceFlag(key: string, on: boolean): void {
  deviceStore.set(key, on ? "1" : "0");
}

function checkbox(label: string, checked: boolean, onToggle: (on: boolean) => void, className: string): HTMLElement {
  return h(
    "label",
    { class: ["queue-check", className] },
    h("input", { type: "checkbox", checked, onchange: (event: Event) => onToggle((event.target as HTMLInputElement).checked) }),
    h("span", null, label),
  );
}

export function queueControls(
  life: Lifetime,
  state: QueueListState,
  options: { stockEnabled: boolean; onChange: (change: ControlChange) => void },
): QueueControls {
  const { onChange } = options;
  let debounce: (() => void) | null = null;
  const search = h("input", {
    type: "search",
    class: "queue-search",
    placeholder: "Suchen: Auftrag, Kunde, Ort, Artikel …",
    "aria-label": "Offene Aufträge durchsuchen",
    value: state.query,
    lifetime: life,
    oninput: () => {
      debounce?.();
      debounce = life.setTimeout(() => {
        state.query = search.value;
        state.scrollTop = 0;
        onChange("redraw");
      }, SEARCH_DEBOUNCE_MS);
    },
  });
  const countTag = h("span", { class: "queue-count-tag", role: "status" });
  const segments = h("div", { class: "queue-segments", role: "group", "aria-label": "Schnellfilter" });
  const filterButton = h("button", { type: "button", class: "ghost queue-filter-toggle", "aria-expanded": String(state.panelOpen) });
  const panel = h("div", { class: "queue-filter-panel", hidden: !state.panelOpen });
  const chips = h("div", { class: "queue-chips" });
  const scope = h("div", { class: "queue-scope" });
  const toggles = h("div", { class: "queue-toggles" });
  const resetButton = h("button", { type: "button", class: "ghost queue-reset" }, "✕ Alles zurücksetzen");
  const sortSelect = h(
    "select",
    { class: "queue-sort", "aria-label": "Sortierung" },
    ...SORTS.filter((sort) => sort.id !== "bin" || options.stockEnabled).map((sort) =>
      h("option", { value: sort.id, selected: sort.id === state.sort }, sort.label),
    ),
  );
  const directionButton = h("button", { type: "button", class: "ghost queue-direction" });
  let scopeKey = "";

  filterButton.addEventListener(
    "click",
    () => {
      state.panelOpen = !state.panelOpen;
      onChange("redraw");
    },
    { signal: life.signal },
  );
  sortSelect.addEventListener(
    "change",
    () => {
      state.sort = sortSelect.value;
      deviceStore.set(QUEUE_DEVICE_KEYS.sort, state.sort);
      onChange("redraw");
    },
    { signal: life.signal },
  );
  directionButton.addEventListener(
    "click",
    () => {
      state.direction = state.direction === "asc" ? "desc" : "asc";
      onChange("redraw");
    },
    { signal: life.signal },
  );
  resetButton.addEventListener(
    "click",
    () => {
      const scoped = state.shops.length > 0 || state.organizations.length > 0;
      Object.assign(state, { query: "", segment: "all", facets: {}, shops: [], organizations: [], scrollTop: 0 });
      search.value = "";
      onChange(scoped ? "reload" : "redraw");
    },
    { signal: life.signal },
  );

  function toggleFacet(facetId: string, value: string, on: boolean): void {
    const chosen = new Set(state.facets[facetId] ?? []);
    if (on) chosen.add(value);
    else chosen.delete(value);
    state.facets = { ...state.facets, [facetId]: [...chosen] };
    state.scrollTop = 0;
    onChange("redraw");
  }

  function drawScope(scopeOptions: ScopeOptions): void {
    const key = JSON.stringify([scopeOptions, state.organizations, state.shops]);
    if (key === scopeKey) return;
    scopeKey = key;
    scope.replaceChildren(
      multiSelect({
        label: "Organisation:",
        allLabel: "Alle Organisationen",
        options: scopeOptions.organizations,
        selected: state.organizations,
        onCommit: (ids) => {
          state.organizations = ids;
          onChange("reload");
        },
      }),
      multiSelect({
        label: "Shop:",
        allLabel: "Alle Shops",
        options: scopeOptions.shops,
        selected: state.shops,
        onCommit: (ids) => {
          state.shops = ids;
          onChange("reload");
        },
      }),
    );
  }

  function drawToggles(partialsPresent: boolean): void {
    const partialHidden = deviceFlag(QUEUE_DEVICE_KEYS.partialHidden);
    const hideNoStock = deviceFlag(QUEUE_DEVICE_KEYS.hideNoStock);
    const flip = (key: string) => (on: boolean) => {
      setDeviceFlag(key, on);
      onChange("redraw");
    };
    toggles.replaceChildren(
      checkbox("Gleiche Artikel bündeln", deviceFlag(QUEUE_DEVICE_KEYS.bundle), flip(QUEUE_DEVICE_KEYS.bundle), "queue-bundle-toggle"),
      partialsPresent || partialHidden ? checkbox("Teilversand ausblenden", partialHidden, flip(QUEUE_DEVICE_KEYS.partialHidden), "queue-partial-toggle") : "",
      options.stockEnabled
        ? checkbox("Ohne Bestand ausblenden", hideNoStock, flip(QUEUE_DEVICE_KEYS.hideNoStock), "queue-nostock-toggle")
        : h("span", { class: "queue-hint" }, "ⓘ Lager wählen → Spalte „Bestand“ zeigt, ob der Auftrag hier packbar ist."),
    );
  }

  function update(model: QueueViewModel, scopeOptions: ScopeOptions, extra: { partialsPresent: boolean }): void {
    state.segment = model.segment.id;
    countTag.textContent = model.countTag;
    segments.replaceChildren(
      ...model.offered.map((segment) =>
        h(
          "button",
          {
            type: "button",
            class: ["queue-segment", segment.id === model.segment.id ? "is-active" : null],
            "aria-pressed": String(segment.id === model.segment.id),
            dataset: { segment: segment.id },
            onclick: () => {
              state.segment = segment.id;
              state.scrollTop = 0;
              onChange("redraw");
            },
          },
          segment.label,
          h("span", { class: "queue-segment-count" }, String(model.counts[segment.id] ?? 0)),
        ),
      ),
    );
    filterButton.textContent = `Filter (${model.chips.length})`;
    filterButton.setAttribute("aria-expanded", String(state.panelOpen));
    panel.hidden = !state.panelOpen;
    panel.replaceChildren(
      ...FACETS.map((facet) =>
        h(
          "fieldset",
          { class: "queue-facet", dataset: { facet: facet.id } },
          h("legend", null, facet.label),
          ...(model.options[facet.id] ?? []).map((option) =>
            h(
              "label",
              { class: "queue-facet-option" },
              h("input", {
                type: "checkbox",
                checked: option.selected,
                onchange: (event: Event) => toggleFacet(facet.id, option.value, (event.target as HTMLInputElement).checked),
              }),
              h("span", null, option.label),
              h("span", { class: "queue-facet-count" }, String(option.count)),
            ),
          ),
        ),
      ),
    );
    chips.replaceChildren(
      ...model.chips.map((chip) =>
        h(
          "button",
          { type: "button", class: "queue-chip", title: "Filter entfernen", onclick: () => toggleFacet(chip.facetId, chip.value, false) },
          chip.text,
          " ✕",
        ),
      ),
    );
    sortSelect.value = state.sort === "bin" && !options.stockEnabled ? "pack" : state.sort;
    directionButton.textContent = state.direction === "asc" ? "↑ Aufsteigend" : "↓ Absteigend";
    drawScope(scopeOptions);
    drawToggles(extra.partialsPresent);
    const anyFilter =
      state.query.trim() !== "" || state.segment !== "all" || model.chips.length > 0 || state.shops.length > 0 || state.organizations.length > 0;
    resetButton.hidden = !anyFilter;
  }

  const element = h(
    "div",
    { class: "queue-controls" },
    h("div", { class: "queue-controls-row" }, search, filterButton, sortSelect, directionButton, countTag),
    segments,
    panel,
    chips,
    h("div", { class: "queue-controls-row queue-controls-options" }, scope, toggles, resetButton),
  );
  return { element, search, update };
}
