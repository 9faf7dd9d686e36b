// The "Filter" panel of the pack queue: one group per facet with its options and counts. The
// options stay in the page and are updated in place (count, check, order); while the panel is
// closed nothing in it is touched.
import { h } from "../../../core/kit/index.js";
import { FACETS, type FacetOption } from "../logic/queue-facets.js";
import { setChecked, setHidden, setText } from "./in-place.js";

interface OptionNodes {
  element: HTMLElement;
  input: HTMLInputElement;
  count: HTMLElement;
}

export interface FacetPanel {
  readonly element: HTMLElement;
  /** Shows or hides the panel and, when shown, brings the options to these. */
  update(open: boolean, options: Readonly<Record<string, readonly FacetOption[]>>): void;
}

export function facetPanel(onToggle: (facetId: string, value: string, on: boolean) => void): FacetPanel {
  const groups = FACETS.map((facet) => ({
    facet,
    element: h("fieldset", { class: "queue-facet", dataset: { facet: facet.id } }, h("legend", null, facet.label)),
    options: new Map<string, OptionNodes>(),
  }));
  const element = h("div", { class: "queue-filter-panel", hidden: true }, ...groups.map((group) => group.element));

  function optionNodes(facetId: string, option: FacetOption): OptionNodes {
    const input = h("input", { type: "checkbox", onchange: () => onToggle(facetId, option.value, input.checked) });
    const count = h("span", { class: "queue-facet-count" });
    return { element: h("label", { class: "queue-facet-option" }, input, h("span", null, option.label), count), input, count };
  }

  return {
    element,
    update(open, options) {
      setHidden(element, !open);
      if (!open) return;
      for (const group of groups) {
        const wanted = options[group.facet.id] ?? [];
        const shown = new Set(wanted.map((option) => option.value));
        for (const [value, nodes] of group.options) {
          if (shown.has(value)) continue;
          nodes.element.remove();
          group.options.delete(value);
        }
        const ordered = wanted.map((option) => {
          let nodes = group.options.get(option.value);
          if (!nodes) group.options.set(option.value, (nodes = optionNodes(group.facet.id, option)));
          setChecked(nodes.input, option.selected);
          setText(nodes.count, String(option.count));
          return nodes.element;
        });
        // The options are ordered by count: move them only when that order changed.
        const current = [...group.element.children].slice(1);
        if (ordered.length !== current.length || ordered.some((node, i) => node !== current[i])) group.element.append(...ordered);
      }
    },
  };
}
