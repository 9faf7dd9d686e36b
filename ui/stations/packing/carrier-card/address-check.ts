// The carrier address check of the open order: the chip, and for an invalid result the card
// "Adresse prüfen: …" with the address editor and, where holds exist, the hold. Each run has a
// generation number; only the newest one changes chip and result.
import { h } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import type { CarrierAdapter } from "../carriers/carrier-adapter.js";
import type { AddressValidation, PackContext } from "../carriers/logic/carrier-types.js";
import {
  addressCardText,
  addressStatusBeforeCheck,
  DHL_CHECK_UNAVAILABLE,
  DHL_CHECKING,
  dhlAddressStatus,
  type AddressStatus,
} from "./logic/address-status.js";

export interface AddressCheckActions {
  correct(): void;
  /** Null while holds are not available. */
  hold: ((note: string) => void) | null;
}

export interface AddressCheck {
  element: HTMLElement;
  result(): AddressValidation | null;
  /** Checks again for this context and adapter; `onResult` after the newest run settled. */
  run(context: PackContext, adapter: CarrierAdapter): Promise<void>;
}

export function addressCheck(lifetime: Lifetime, actions: AddressCheckActions, onResult: () => void): AddressCheck {
  const chip = h("span", { class: "carrier-address-chip", role: "status" });
  const card = h("div", { class: "carrier-address-card", role: "alert", hidden: true });
  let generation = 0;
  let status: AddressStatus | null = null;

  function show(next: AddressStatus): void {
    status = next;
    chip.textContent = next.chip;
    chip.dataset.tone = next.tone;
    const invalid = next.result && !next.result.valid ? next.result : null;
    card.hidden = invalid === null;
    if (!invalid) return card.replaceChildren();
    const text = addressCardText(invalid);
    card.replaceChildren(
      h("p", { class: "carrier-address-card-text" }, text),
      h("button", { type: "button", class: "btn", lifetime, onClick: actions.correct }, "✏ Korrigieren"),
    );
    const hold = actions.hold;
    if (hold)
      card.append(h("button", { type: "button", class: "btn", lifetime, onClick: () => hold(invalid.messages.join("; ") || text) }, "Sperren, bis geklärt"));
  }

  return {
    element: h("div", { class: "carrier-address" }, chip, card),
    result: () => status?.result ?? null,
    async run(context, adapter) {
      const mine = ++generation;
      const known = addressStatusBeforeCheck(context.order, adapter.code);
      if (known || !adapter.validateAddress) {
        show(known ?? DHL_CHECK_UNAVAILABLE);
        onResult();
        return;
      }
      show(DHL_CHECKING);
      let next: AddressStatus;
      try {
        next = dhlAddressStatus(await adapter.validateAddress(context, { signal: lifetime.signal }));
      } catch {
        next = DHL_CHECK_UNAVAILABLE; // configuration or network: no proof of a wrong address
      }
      if (mine !== generation || lifetime.released) return;
      show(next);
      onResult();
    },
  };
}
