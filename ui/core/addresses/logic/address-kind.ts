// Parcel lockers and post offices: DHL delivers there only with the customer's Postnummer (a post
// office also accepts an e-mail), and their address lines hold a station name instead of a street.
import { fieldText, type AddressRecord } from "./address-text.js";

export type AddressKind = "packstation" | "postfiliale" | "normal";

const PARCEL_LOCKER = /pack[\s-]*station|paketstation/;
// A bare "Filiale" is no post office: bank and shop branches would match.
const POST_OFFICE = /post[\s-]*filiale|paketshop/;

export function addressKind(address: AddressRecord): AddressKind {
  const lines = `${fieldText(address, "address1")} ${fieldText(address, "address2")}`.toLowerCase();
  if (PARCEL_LOCKER.test(lines)) return "packstation";
  if (POST_OFFICE.test(lines)) return "postfiliale";
  return "normal";
}
