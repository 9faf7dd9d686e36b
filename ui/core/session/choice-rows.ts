// Rows of a one-click choice list (tenants, warehouses): the label, an optional detail and a badge.
// The current entry is shown but offers no click action.
import { h, type Child } from "../kit/index.js";

export interface ChoiceRow {
  label: string;
  detail?: string;
  badge: string;
  /** Without it the row is shown as the current entry and cannot be chosen. */
  onChoose?: () => void;
}

export function choiceRow({ label, detail, badge, onChoose }: ChoiceRow): HTMLElement {
  const content: Child[] = [
    h("span", { class: "choice-row-label" }, label),
    detail === undefined ? null : h("span", { class: "choice-row-detail" }, detail),
    h("span", { class: ["badge", "choice-row-badge"] }, badge),
  ];
  if (!onChoose) return h("div", { class: ["choice-row", "is-current"], "aria-current": "true" }, content);
  return h("button", { type: "button", class: "choice-row", onClick: onChoose }, content);
}

export function choiceList(...rows: HTMLElement[]): HTMLElement {
  return h("div", { class: "choice-list" }, rows);
}
