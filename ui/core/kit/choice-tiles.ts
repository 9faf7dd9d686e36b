import { h } from "./dom.js";

export interface ChoiceTile {
  value: string;
  label: string;
  hint?: string;
  disabled?: boolean;
}

/** Large tiles that behave like one single-choice field: `value`, `disabled`, "input" and "change" events. */
export interface ChoiceTilesElement extends HTMLDivElement {
  value: string;
  disabled: boolean;
}

export function choiceTiles(options: readonly ChoiceTile[], { value = "", ariaLabel }: { value?: string; ariaLabel?: string } = {}): ChoiceTilesElement {
  let current = value;
  let disabled = false;
  const group = h("div", { class: "choice-tiles", role: "radiogroup", "aria-label": ariaLabel }) as ChoiceTilesElement;
  const tiles = options.map((option) =>
    h(
      "button",
      {
        type: "button",
        class: "choice-tile",
        role: "radio",
        dataset: { value: option.value },
        onClick: () => choose(option.value),
      },
      h("span", { class: "choice-tile-label" }, option.label),
      option.hint ? h("span", { class: "choice-tile-hint" }, option.hint) : null,
    ),
  );
  group.append(...tiles);

  function sync(): void {
    tiles.forEach((tile, index) => {
      const selected = options[index].value === current;
      tile.setAttribute("aria-checked", String(selected));
      tile.classList.toggle("is-selected", selected);
      tile.disabled = disabled || Boolean(options[index].disabled);
    });
    group.setAttribute("aria-disabled", String(disabled));
  }

  function choose(next: string): void {
    if (disabled || next === current) return;
    current = next;
    sync();
    group.dispatchEvent(new Event("input", { bubbles: true }));
    group.dispatchEvent(new Event("change", { bubbles: true }));
  }

  Object.defineProperties(group, {
    value: {
      get: () => current,
      set: (next: string) => {
        current = String(next ?? "");
        sync();
      },
    },
    disabled: {
      get: () => disabled,
      set: (next: boolean) => {
        disabled = Boolean(next);
        sync();
      },
    },
  });
  sync();
  return group;
}
