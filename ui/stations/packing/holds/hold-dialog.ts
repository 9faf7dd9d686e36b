// "Auftrag {nr} sperren": takes the order out of every station's queue until someone releases it.
// A reason is required, and "Sonstiges" needs a note; both are marked at their field.
import { errorToast, h, markControl, openModal, toast, validateForm, type ModalHandle } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import { dialogLifetime, tieModal } from "../../../core/kit/modal-lifetime.js";
import { submitOnEnter } from "../../../core/kit/submit-on-enter.js";
import { holdProblem, holdReasonLabel, type HoldReason } from "../logic/queue-holds.js";
import { defaultHoldCalls, type HoldCalls, type HoldOrderRef } from "./hold-server.js";

export interface HoldDialogOptions {
  order: HoldOrderRef;
  reasons: readonly HoldReason[];
  /** "ADRESSE_PRUEFEN" with the address problem as note, from an address problem. */
  presetReason?: string;
  presetNote?: string;
  /** After the server placed the hold: reload the holds (forced) and return to the start view. */
  onHeld?: () => void;
  lifetime?: Lifetime | null;
  calls?: HoldCalls;
}

const REASON_MISSING = "Bitte einen Sperrgrund wählen.";

export function openHoldDialog({
  order,
  reasons,
  presetReason,
  presetNote,
  onHeld,
  lifetime: owner,
  calls = defaultHoldCalls,
}: HoldDialogOptions): ModalHandle {
  const lifetime = dialogLifetime(owner);
  const reason = h(
    "select",
    { class: "hold-reason", autofocus: true },
    h("option", { value: "" }, "Grund wählen …"),
    ...reasons.map((entry) => h("option", { value: entry.code }, holdReasonLabel(entry.code, reasons))),
  );
  // A preset the server does not list is still offered: the address check names it on its own.
  if (presetReason && !reasons.some((entry) => entry.code === presetReason)) reason.append(h("option", { value: presetReason }, presetReason));
  reason.value = presetReason ?? "";
  const note = h("input", { type: "text", class: "hold-note", value: presetNote ?? "" });
  const form = h(
    "form",
    { class: "hold-dialog" },
    h("p", { class: "hold-text" }, "Der Auftrag verschwindet aus der Warteschlange aller Stationen und bekommt kein Label, bis ihn jemand freigibt."),
    h("label", { class: "field" }, h("span", { class: "field-label" }, "Sperrgrund"), reason),
    h("label", { class: "field" }, h("span", { class: "field-label" }, "Notiz für die Kollegen (optional)"), note),
  );

  // The rule of the dialog as custom validity of the field it concerns, so the kit marks it.
  function applyRule(): void {
    const problem = holdProblem(reason.value, note.value);
    reason.setCustomValidity(problem === REASON_MISSING ? problem : "");
    note.setCustomValidity(problem && problem !== REASON_MISSING ? problem : "");
    for (const control of [reason, note]) {
      if (control.hasAttribute("aria-invalid")) markControl(control, control.validationMessage || null);
    }
  }
  form.addEventListener("input", applyRule, { signal: lifetime.signal, capture: true });
  form.addEventListener("change", applyRule, { signal: lifetime.signal, capture: true });
  applyRule();

  let sending = false;
  async function place(): Promise<void> {
    if (sending) return;
    sending = true;
    const text = note.value.trim();
    try {
      await calls.placeOrderHold(order.id, text ? { reasonCode: reason.value, note: text } : { reasonCode: reason.value }, { signal: lifetime.signal });
    } catch (error) {
      if (!lifetime.released) errorToast(error, "Sperren");
      return;
    } finally {
      sending = false;
    }
    if (lifetime.released) return;
    handle.close();
    toast(`Auftrag ${order.number} ist gesperrt.`);
    onHeld?.();
  }

  const handle = openModal({
    title: `Auftrag ${order.number} sperren`,
    body: form,
    actions: [
      { label: "Abbrechen", class: "ghost" },
      { label: "Sperren", class: "danger", onClick: () => form.requestSubmit() },
    ],
  });
  tieModal(handle, lifetime);
  validateForm(form, place, lifetime.signal);
  submitOnEnter(form, lifetime.signal);
  return handle;
}
