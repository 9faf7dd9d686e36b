// "Lieferadresse anpassen": the packer corrects the delivery address and saves it to the order.
// On opening, the dialog helps where the address itself tells: a country code from a country
// name, the phone number from the billing address, the Postnummer of a parcel locker. Saving
// checks the chosen carrier's field limits and never stores an unknown country as an empty code.
import { postnummerCandidate, resolvePhone } from "../../../core/addresses/logic/address-hints.js";
import { addressForSave, editedFieldsOf } from "../../../core/addresses/logic/address-save.js";
import { fieldText, readAddress, type AddressRecord } from "../../../core/addresses/logic/address-text.js";
import { editorCountryHint } from "../../../core/addresses/logic/country-codes.js";
import { errorToast, openModal, toast, validateForm, type ModalHandle } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import { dialogLifetime, tieModal } from "../../../core/kit/modal-lifetime.js";
import { submitOnEnter } from "../../../core/kit/submit-on-enter.js";
import { fieldsOf } from "../logic/order-record.js";
import { addressCheck } from "./address-check.js";
import { addressForm, type AddressForm } from "./address-form.js";
import { defaultAddressCalls, type AddressCalls } from "./address-server.js";

export interface AddressOrder {
  id: string;
  shipping_address?: unknown;
  billing_address?: unknown;
}

export interface AddressDialogOptions {
  order: AddressOrder;
  /** The carrier that will label the order ("dhl", "gls", …); its limits are checked on saving. */
  carrier?: string | null;
  /** The opener's lifetime: the dialog closes when it ends. */
  lifetime?: Lifetime | null;
  /** The saved address, after the server took it. */
  onSaved?: (address: AddressRecord) => void;
  calls?: AddressCalls;
}

function fillCountry(form: AddressForm, address: AddressRecord): void {
  const hint = editorCountryHint(address);
  if (hint?.kind === "filled") form.fill("country_code", hint.countryCode, hint.text);
  else if (hint) form.note("country_code", hint.text, "warn");
}

function fillPhone(form: AddressForm, delivery: AddressRecord, billing: AddressRecord | null): void {
  const phone = resolvePhone(delivery, billing);
  if (phone.source === "billing" && form.inputs.phone.value.trim() === "") form.fill("phone", phone.phone, "☎ Telefon aus Rechnungsadresse übernommen.");
}

export function openAddressDialog({ order, carrier, lifetime: owner, onSaved, calls = defaultAddressCalls }: AddressDialogOptions): ModalHandle {
  const lifetime = dialogLifetime(owner);
  const signal = lifetime.signal;
  const previous = readAddress(order.shipping_address) ?? {};
  // The field shows the code, else the name as written, so an unknown name is seen and refused.
  const fields = { ...editedFieldsOf(previous), country_code: fieldText(previous, "country_code") || fieldText(previous, "country") };
  const form = addressForm(fields, carrier?.trim().toLowerCase() === "dhl", signal);
  form.form.append(addressCheck(form, calls, signal));

  fillCountry(form, previous);
  const billing = readAddress(order.billing_address);
  fillPhone(form, previous, billing);
  if (!billing && fieldText(previous, "phone") === "") {
    // The list shape may lack the billing address: the full order brings it (offline: nothing).
    calls.order(order.id, { signal }).then(
      lifetime.ifAlive((answer: unknown) => fillPhone(form, previous, readAddress(fieldsOf(fieldsOf(answer).data).billing_address))),
      () => {},
    );
  }
  const postnummer = postnummerCandidate(previous);
  if (postnummer) form.fill("postnummer", postnummer, `✓ Postnummer aus Adresse übernommen: ${postnummer} — bitte prüfen`);

  let sending = false;
  async function save(): Promise<void> {
    if (sending) return;
    const result = addressForSave(previous, form.values(), carrier);
    form.markErrors(result.ok ? {} : result.errors);
    if (!result.ok) {
      form.inputs[result.firstInvalid].focus();
      return;
    }
    sending = true;
    try {
      await calls.updateOrder(order.id, { shipping_address: result.address }, { signal });
    } catch (error) {
      if (!lifetime.released) errorToast(error, "Adresse speichern");
      return;
    } finally {
      sending = false;
    }
    if (lifetime.released) return;
    toast("Lieferadresse gespeichert.", { title: "Adresse" });
    onSaved?.(result.address);
    handle.close();
  }

  const handle = openModal({
    title: "Lieferadresse anpassen",
    body: form.form,
    wide: true,
    actions: [
      { label: "Abbrechen", class: "ghost" },
      { label: "Speichern", class: "primary", onClick: () => form.form.requestSubmit() },
    ],
  });
  tieModal(handle, lifetime);
  validateForm(form.form, save, signal);
  submitOnEnter(form.form, signal);
  return handle;
}
