// Under the carrier fields, before the label: why the label is not available yet, the offline
// banner, the label profile's auto-print switch and (desktop host) the label print profile.
import { h } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import { getStationProfile, setStationProfile } from "../../../devices/printing/print-profile-store.js";
import { labelProfileSummary } from "../label-output/index.js";
import { LABEL_CARD_TEXTS } from "./logic/label-texts.js";

export interface LabelCard {
  element: HTMLElement;
  show(state: { allPacked: boolean; online: boolean; hasLabel: boolean }): void;
}

export function labelCard(life: Lifetime): LabelCard {
  const notYet = h("p", { class: "label-card-hint" }, LABEL_CARD_TEXTS.notYet);
  const offline = h("p", { class: "label-card-offline", role: "status" }, LABEL_CARD_TEXTS.offline);
  const autoPrint = h("input", { type: "checkbox", class: "label-card-autoprint" });
  autoPrint.checked = getStationProfile("label").autoprint;
  autoPrint.addEventListener("change", () => void setStationProfile("label", { autoprint: autoPrint.checked }), { signal: life.signal });
  const element = h(
    "div",
    { class: "label-card" },
    notYet,
    offline,
    h("label", { class: "label-card-check" }, autoPrint, LABEL_CARD_TEXTS.autoPrint),
    labelProfileSummary(),
  );
  return {
    element,
    show({ allPacked, online, hasLabel }) {
      element.hidden = hasLabel;
      notYet.hidden = allPacked || !online;
      offline.hidden = online;
    },
  };
}
