// Carrier accounts of the station's warehouse as the server lists them, and the list the packing
// table chooses from.
import { isRecord } from "../../../../core/records.js";
import { trimmedText } from "../../logic/order-values.js";
import type { CarrierCredential } from "./carrier-types.js";

export type CarrierAccount = CarrierCredential & { isActive: boolean };

/** One entry of `data`; without id or carrier code there is nothing to book with. */
function accountOf(raw: unknown): CarrierAccount | null {
  if (!isRecord(raw)) return null;
  const id = trimmedText(raw.id);
  const carrierCode = trimmedText(raw.carrierCode ?? raw.carrier_code).toLowerCase();
  if (!id || !carrierCode) return null;
  return { id, carrierCode, title: trimmedText(raw.title), isActive: raw.isActive !== false && raw.is_active !== false };
}

/** The accounts of the answer's `data` list, read tolerantly; anything else reads as none. */
export function readCarrierAccounts(answer: unknown): CarrierAccount[] {
  const data = isRecord(answer) ? answer.data : undefined;
  return Array.isArray(data) ? data.map(accountOf).filter((account): account is CarrierAccount => account !== null) : [];
}

/**
 * The server resolves DHL through the warehouse and its account list is for administrators, so
 * DHL is offered as this synthetic account unless the list has one.
 */
export const SYNTHETIC_DHL: CarrierCredential = Object.freeze({ id: "dhl", carrierCode: "dhl", title: "" });

/** Inactive accounts dropped; the synthetic DHL account first when none has the code "dhl". */
export function normalizeCredentials(accounts: readonly CarrierAccount[]): CarrierCredential[] {
  const active = accounts.filter((account) => account.isActive).map(({ id, carrierCode, title }) => ({ id, carrierCode, title }));
  return active.some((account) => account.carrierCode === "dhl") ? active : [{ ...SYNTHETIC_DHL }, ...active];
}
