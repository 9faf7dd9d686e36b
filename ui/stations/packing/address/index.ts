// The delivery address at the packing table: the dialog "Lieferadresse anpassen" and the
// problems a carrier would refuse the address for.
export { openAddressDialog, type AddressDialogOptions, type AddressOrder } from "./address-dialog.js";
export type { AddressCalls } from "./address-server.js";
export { addressProblems, CHECKED_CARRIERS, type AddressProblem } from "../logic/address-problems.js";
export { autofillCountryOnOpen, type CountryAutofillOptions } from "./country-autofill.js";
