// When an order opens with its country written out ("Deutschland") and no code, the code is
// filled in from the name at once and saved to the order in the background. Never guessed: an
// unknown name fills nothing. A failed save is only logged; the filled code stays for this order.
import type { AddressRecord } from "../../../core/addresses/logic/address-text.js";
import { deriveAutofillCountryCode } from "../../../core/addresses/logic/country-codes.js";
import { toast } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import { defaultAddressCalls, type AddressCalls } from "./address-server.js";

export interface CountryAutofillOptions {
  lifetime: Lifetime;
  /** False when the order is resumed: the save runs silently. */
  announce?: boolean;
  calls?: AddressCalls;
}

/** The address with the filled code for the caller to use at once, or null when nothing was filled. */
export function autofillCountryOnOpen(
  order: { id: string; shipping_address?: unknown },
  { lifetime, announce = true, calls = defaultAddressCalls }: CountryAutofillOptions,
): AddressRecord | null {
  const derived = deriveAutofillCountryCode(order);
  if (!derived) return null;
  calls.updateOrder(order.id, { shipping_address: derived.address }, { signal: lifetime.signal }).then(
    lifetime.ifAlive(() => {
      if (announce) toast(`✓ Land „${derived.countryCode}“ aus Name ergänzt und in Quarlon gespeichert.`, { title: "Adresse" });
    }),
    (error: unknown) => {
      if (!lifetime.released) console.warn("country code filled from the name could not be saved:", error);
    },
  );
  return derived.address;
}
