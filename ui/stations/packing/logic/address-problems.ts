// What is wrong with an order's delivery address for the carrier that will label it, named before
// any label is asked for. Without a chosen carrier every carrier with local limits is asked. A
// country written out by name counts as filled: the station fills its code when the order opens.
import { validateDhlShippingAddress, COUNTRY_CODE_MESSAGE } from "../../../core/addresses/logic/address-fields.js";
import { validateGlsShippingAddress } from "../../../core/addresses/logic/address-gls.js";
import { EDITED_FIELDS } from "../../../core/addresses/logic/address-save.js";
import { readAddress, type AddressRecord } from "../../../core/addresses/logic/address-text.js";
import { ensureCountryCode } from "../../../core/addresses/logic/country-codes.js";

/** The carriers whose field limits the station checks itself. */
export const CHECKED_CARRIERS = ["dhl", "gls"] as const;

export interface AddressProblem {
  field: string;
  message: string;
  /** The carriers that refuse the address for it. */
  carriers: string[];
}

function errorsFor(carrier: string, address: AddressRecord): Record<string, string> {
  if (carrier === "dhl") return validateDhlShippingAddress(address).errors;
  if (carrier === "gls") return validateGlsShippingAddress(address).errors;
  return address.country_code ? {} : { country_code: COUNTRY_CODE_MESSAGE };
}

export function addressProblems(order: { shipping_address?: unknown }, carrier?: string | null): AddressProblem[] {
  const raw = readAddress(order.shipping_address) ?? {};
  const address = { ...raw, country_code: ensureCountryCode(raw).country_code };
  const carriers = carrier?.trim() ? [carrier.trim().toLowerCase()] : [...CHECKED_CARRIERS];
  const problems = new Map<string, AddressProblem>();
  for (const name of carriers) {
    for (const [field, message] of Object.entries(errorsFor(name, address))) {
      const key = `${field}\n${message}`;
      const known = problems.get(key);
      if (known) known.carriers.push(name);
      else problems.set(key, { field, message, carriers: [name] });
    }
  }
  const formPosition = (field: string) => (EDITED_FIELDS as readonly string[]).indexOf(field);
  return [...problems.values()].sort((a, b) => formPosition(a.field) - formPosition(b.field));
}
