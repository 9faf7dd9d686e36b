// "Auftrag {nr} ist gesperrt": shown when a held order is opened. Releasing needs a note on what
// was cleared up; it goes to the server with the release, and the holds are reloaded after it.
import { errorToast, fmtDate, h, openModal, toast, validateForm, type ModalHandle } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import { dialogLifetime, tieModal } from "../../../core/kit/modal-lifetime.js";
import { submitOnEnter } from "../../../core/kit/submit-on-enter.js";
import type { OrderHold } from "../logic/queue-fact.js";
import { holdReasonLabel, type HoldReason } from "../logic/queue-holds.js";
import { defaultHoldCalls, type HoldCalls, type HoldOrderRef } from "./hold-server.js";

export interface ReleaseDialogOptions {
  order: HoldOrderRef;
  hold: OrderHold;
  reasons: readonly HoldReason[];
  /** After the server released the hold: reload the holds (forced). */
  onReleased?: () => void;
  /** The opener's lifetime: the dialog closes when it ends. */
  lifetime?: Lifetime | null;
  calls?: HoldCalls;
}

export function openReleaseDialog({ order, hold, reasons, onReleased, lifetime: owner, calls = defaultHoldCalls }: ReleaseDialogOptions): ModalHandle {
  const lifetime = dialogLifetime(owner);
  const note = h("input", {
    type: "text",
    class: "release-note",
    placeholder: "Was wurde geklärt? (Pflicht für die Freigabe)",
    required: true,
    pattern: ".*\\S.*",
    dataset: { invalidHint: "Bitte notieren, was geklärt wurde." },
    autofocus: true,
  });
  const facts = [
    ["Grund", holdReasonLabel(hold.reasonCode, reasons)],
    ["Notiz", hold.note],
  ].filter(([, value]) => value !== "");
  const form = h(
    "form",
    { class: "hold-dialog" },
    h(
      "dl",
      { class: "hold-facts" },
      ...facts.map(([term, value]) => h("div", null, h("dt", null, term), h("dd", null, value))),
      hold.heldAt ? h("div", { class: "hold-since" }, `gesperrt ${fmtDate(hold.heldAt)}`) : null,
    ),
    h("p", { class: "hold-text" }, "Solange die Sperre besteht, erzeugt Quarlon für diesen Auftrag kein Versandlabel."),
    h("label", { class: "field" }, h("span", { class: "field-label" }, "Freigabe-Notiz"), note),
  );

  let sending = false;
  async function release(): Promise<void> {
    if (sending) return;
    sending = true;
    try {
      await calls.releaseOrderHold(order.id, note.value.trim(), { signal: lifetime.signal });
    } catch (error) {
      if (!lifetime.released) errorToast(error, "Freigabe");
      return;
    } finally {
      sending = false;
    }
    if (lifetime.released) return;
    handle.close();
    toast(`Auftrag ${order.number} ist freigegeben.`);
    onReleased?.();
  }

  const handle = openModal({
    title: `Auftrag ${order.number} ist gesperrt`,
    body: form,
    actions: [
      { label: "Abbrechen", class: "ghost" },
      { label: "Freigeben", class: "primary", onClick: () => form.requestSubmit() },
    ],
  });
  tieModal(handle, lifetime);
  validateForm(form, release, lifetime.signal);
  submitOnEnter(form, lifetime.signal);
  return handle;
}
