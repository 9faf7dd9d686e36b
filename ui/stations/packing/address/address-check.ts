// "🔍 Adresse prüfen": asks the server's address search for the typed address and offers the
// first hit as a suggestion. Only a help: it changes nothing unless the packer takes it over.
import {
  applyGeocodeSuggestion,
  geocodeQuery,
  geocodeSuggestion,
  geocodeSuggestionText,
  type GeocodeSuggestion,
} from "../../../core/addresses/logic/address-hints.js";
import { EDITED_FIELDS } from "../../../core/addresses/logic/address-save.js";
import { clear, errorToast, h } from "../../../core/kit/index.js";
import type { AddressCalls } from "./address-server.js";
import type { AddressForm } from "./address-form.js";

export function addressCheck(form: AddressForm, calls: AddressCalls, signal: AbortSignal): HTMLElement {
  const status = h("span", { class: "address-check-status", role: "status" });
  const suggestionLine = h("div", { class: "address-suggestion", hidden: true });
  const button = h("button", { type: "button", class: "address-check-button" }, "🔍 Adresse prüfen");

  function offer(suggestion: GeocodeSuggestion): void {
    const take = h("button", { type: "button", class: "ghost" }, "Vorschlag übernehmen");
    take.addEventListener(
      "click",
      () => {
        const current = form.values();
        const taken = applyGeocodeSuggestion(current, suggestion);
        for (const field of EDITED_FIELDS) if (taken[field] !== current[field]) form.inputs[field].value = taken[field];
        status.textContent = "✓ Vorschlag übernommen";
        suggestionLine.hidden = true;
      },
      { signal },
    );
    clear(suggestionLine).append(h("span", null, geocodeSuggestionText(suggestion)), take);
    suggestionLine.hidden = false;
  }

  button.addEventListener(
    "click",
    async () => {
      button.disabled = true;
      suggestionLine.hidden = true;
      status.textContent = "Prüfe Adresse …";
      try {
        const suggestion = geocodeSuggestion(await calls.validateAddress(geocodeQuery(form.values()), { signal }));
        if (signal.aborted) return;
        status.textContent = suggestion ? "✓ Gefunden" : "✗ Keine Übereinstimmung — bitte Adresse prüfen.";
        if (suggestion) offer(suggestion);
      } catch (error) {
        if (signal.aborted) return;
        status.textContent = "";
        errorToast(error, "Adressprüfung");
      } finally {
        button.disabled = false;
      }
    },
    { signal },
  );

  return h("div", { class: "address-check field-wide" }, h("div", { class: "address-check-row" }, button, status), suggestionLine);
}
