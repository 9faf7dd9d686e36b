// Which carrier account the card chooses before the shipping profile or the packer speak.
import type { CarrierCredential } from "../../carriers/logic/carrier-types.js";

export interface DefaultCarrierInput {
  /** The consignee's country as DHL reads it ("DE" at home). */
  destinationA2: string;
  /** The packer's hand choice, only when the same order is resumed. */
  restoredId?: string | null;
}

/**
 * A restored hand choice that still exists; abroad Pakajo when there is an account; otherwise
 * DHL wherever it stands in the list; only without DHL the first account. None without accounts.
 */
export function defaultCarrierCredentialId(accounts: readonly CarrierCredential[], { destinationA2, restoredId }: DefaultCarrierInput): string | null {
  if (accounts.length === 0) return null;
  if (restoredId && accounts.some((account) => account.id === restoredId)) return restoredId;
  const withCode = (code: string) => accounts.find((account) => account.carrierCode === code);
  const abroad = destinationA2.toUpperCase() !== "DE";
  return ((abroad ? withCode("pakajo") : undefined) ?? withCode("dhl") ?? accounts[0]).id;
}
