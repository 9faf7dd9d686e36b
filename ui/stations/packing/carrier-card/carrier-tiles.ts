// The carrier choice as one control: a tile per account (code, title or the incident, a badge)
// and the select "Carrier" for keyboard and screen readers. A disrupted carrier stays choosable;
// choosing it warns.
import { h, toast } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import { INCIDENT_LABEL, incidentHint, type Incident } from "../../../core/carriers/logic/carrier-status.js";
import type { CarrierCredential } from "../carriers/logic/carrier-types.js";

export interface CarrierTilesModel {
  accounts: readonly CarrierCredential[];
  chosenId: string | null;
  proposedId: string | null;
  incidentOf(carrierCode: string): Incident | null;
  disabled: boolean;
}

export interface CarrierTiles {
  element: HTMLElement;
  draw(model: CarrierTilesModel): void;
}

export const DISRUPTED_WARNING_TITLE = "Versender gestört";

const optionText = (account: CarrierCredential) =>
  account.title ? `${account.carrierCode.toUpperCase()} — ${account.title}` : account.carrierCode.toUpperCase();

export function carrierTiles(lifetime: Lifetime, onChoose: (id: string) => void): CarrierTiles {
  const tiles = h("div", { class: "carrier-tiles", role: "radiogroup", "aria-label": "Carrier" });
  const select = h("select", { class: "carrier-select", "aria-label": "Carrier", lifetime, onChange: () => onChoose(select.value) });
  let current: CarrierTilesModel | null = null;

  function tile(account: CarrierCredential, model: CarrierTilesModel): HTMLElement {
    const incident = model.incidentOf(account.carrierCode);
    const selected = account.id === model.chosenId;
    const badge = incident ? INCIDENT_LABEL[incident.state] : account.id === model.proposedId ? "Vorschlag" : null;
    return h(
      "button",
      {
        type: "button",
        role: "radio",
        class: ["carrier-tile", selected ? "is-selected" : null, incident ? `is-${incident.state}` : null],
        "aria-checked": String(selected),
        disabled: model.disabled,
        title: incident ? incidentHint(incident) : null,
        dataset: { id: account.id, carrier: account.carrierCode },
        lifetime,
        onClick: () => {
          if (incident) toast(incidentHint(incident), { type: "warn", title: DISRUPTED_WARNING_TITLE });
          if (account.id !== current?.chosenId) onChoose(account.id);
        },
      },
      h("span", { class: "carrier-tile-code" }, account.carrierCode.toUpperCase()),
      badge ? h("span", { class: ["carrier-tile-badge", incident ? `is-${incident.state}` : "is-proposed"] }, badge) : null,
      h("span", { class: "carrier-tile-title" }, incident?.message || account.title),
    );
  }

  return {
    element: h("div", { class: "carrier-choice" }, tiles, h("label", { class: "carrier-field" }, h("span", { class: "carrier-label" }, "Carrier"), select)),
    draw(model) {
      current = model;
      const hadFocus = tiles.contains(document.activeElement);
      tiles.replaceChildren(...model.accounts.map((account) => tile(account, model)));
      select.replaceChildren(...model.accounts.map((account) => h("option", { value: account.id }, optionText(account))));
      select.value = model.chosenId ?? "";
      select.disabled = model.disabled;
      if (hadFocus) tiles.querySelector<HTMLElement>(".carrier-tile.is-selected")?.focus();
    },
  };
}
