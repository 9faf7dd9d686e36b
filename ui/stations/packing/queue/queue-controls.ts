// The head of the pack queue: search, quick filters with counts, the "Filter" panel with facets
// and chips, sort and direction, the check boxes, organisation and shop filters, the count tag and
// "✕ Alles zurücksetzen". The controls change the list state; the view decides what follows.
import { h, multiSelect, type MultiSelectOption } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import { deviceStore } from "../../../core/storage/device-store.js";
import { SEGMENTS } from "../logic/queue-segments.js";
import { SORTS } from "../logic/queue-sort.js";
import { QUEUE_DEVICE_KEYS } from "../logic/queue-texts.js";
import type { QueueViewModel } from "../logic/queue-view-model.js";
import { facetPanel } from "./facet-panel.js";
import { setAttribute, setChecked, setHidden, setText } from "./in-place.js";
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

function checkbox(label: string, onToggle: (on: boolean) => void, className: string): { element: HTMLElement; input: HTMLInputElement } {
  const input = h("input", { type: "checkbox", onchange: () => onToggle(input.checked) });
  return { element: h("label", { class: ["queue-check", className] }, input, h("span", null, label)), input };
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
  const segmentButtons = SEGMENTS.map((segment) => {
    const count = h("span", { class: "queue-segment-count" });
    const button = h(
      "button",
      {
        type: "button",
        class: "queue-segment",
        hidden: true,
        dataset: { segment: segment.id },
        onclick: () => {
          state.segment = segment.id;
          state.scrollTop = 0;
          onChange("redraw");
        },
      },
      segment.label,
      count,
    );
    return { id: segment.id, button, count };
  });
  // Shown with the first counts, like the chips only when there is something in it.
  const segments = h(
    "div",
    { class: "queue-segments", role: "group", "aria-label": "Schnellfilter", hidden: true },
    ...segmentButtons.map((entry) => entry.button),
  );
  const filterButton = h("button", { type: "button", class: "ghost queue-filter-toggle", "aria-expanded": String(state.panelOpen) });
  const panel = facetPanel(toggleFacet);
  const chips = h("div", { class: "queue-chips" });
  let chipsKey = "";
  const scope = h("div", { class: "queue-scope" });
  const flip = (key: string) => (on: boolean) => {
    setDeviceFlag(key, on);
    onChange("redraw");
  };
  const bundleBox = checkbox("Gleiche Artikel bündeln", flip(QUEUE_DEVICE_KEYS.bundle), "queue-bundle-toggle");
  const partialBox = checkbox("Teilversand ausblenden", flip(QUEUE_DEVICE_KEYS.partialHidden), "queue-partial-toggle");
  const noStockBox = checkbox("Ohne Bestand ausblenden", flip(QUEUE_DEVICE_KEYS.hideNoStock), "queue-nostock-toggle");
  const toggles = h(
    "div",
    { class: "queue-toggles" },
    bundleBox.element,
    partialBox.element,
    options.stockEnabled ? noStockBox.element : h("span", { class: "queue-hint" }, "ⓘ Lager wählen → Spalte „Bestand“ zeigt, ob der Auftrag hier packbar ist."),
  );
  // Keeps its place while there is nothing to reset: its coming and going would change the height
  // of the controls, and with it the list's, which lays the list out a second time.
  const resetButton = h("button", { type: "button", class: "ghost queue-reset is-idle" }, "✕ Alles zurücksetzen");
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

  function updateToggles(partialsPresent: boolean): void {
    const partialHidden = deviceFlag(QUEUE_DEVICE_KEYS.partialHidden);
    setChecked(bundleBox.input, deviceFlag(QUEUE_DEVICE_KEYS.bundle));
    setChecked(partialBox.input, partialHidden);
    // Offered while there are partial shipments, and while hiding them is on (so it can be undone).
    setHidden(partialBox.element, !(partialsPresent || partialHidden));
    setChecked(noStockBox.input, deviceFlag(QUEUE_DEVICE_KEYS.hideNoStock));
  }

  function updateChips(model: QueueViewModel): void {
    const key = JSON.stringify(model.chips);
    if (key === chipsKey) return;
    chipsKey = key;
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
  }

  /** Brings every control to the model and state; only what changed is written. */
  function update(model: QueueViewModel, scopeOptions: ScopeOptions, extra: { partialsPresent: boolean }): void {
    state.segment = model.segment.id;
    setText(countTag, model.countTag);
    const offered = new Set(model.offered.map((segment) => segment.id));
    for (const { id, button, count } of segmentButtons) {
      const active = id === model.segment.id;
      setHidden(button, !offered.has(id));
      button.classList.toggle("is-active", active);
      setAttribute(button, "aria-pressed", String(active));
      setText(count, String(model.counts[id] ?? 0));
    }
    setHidden(segments, false);
    setText(filterButton, `Filter (${model.chips.length})`);
    setAttribute(filterButton, "aria-expanded", String(state.panelOpen));
    panel.update(state.panelOpen, model.options);
    updateChips(model);
    const sort = state.sort === "bin" && !options.stockEnabled ? "pack" : state.sort;
    if (sortSelect.value !== sort) sortSelect.value = sort;
    setText(directionButton, state.direction === "asc" ? "↑ Aufsteigend" : "↓ Absteigend");
    drawScope(scopeOptions);
    updateToggles(extra.partialsPresent);
    const anyFilter =
      state.query.trim() !== "" || state.segment !== "all" || model.chips.length > 0 || state.shops.length > 0 || state.organizations.length > 0;
    resetButton.classList.toggle("is-idle", !anyFilter);
  }

  const element = h(
    "div",
    { class: "queue-controls" },
    h("div", { class: "queue-controls-row" }, search, filterButton, sortSelect, directionButton, countTag),
    segments,
    panel.element,
    chips,
    h("div", { class: "queue-controls-row queue-controls-options" }, scope, toggles, resetButton),
  );
  return { element, search, update };
}
