// "Buchung zurücknehmen": asks for the reason and has the server book the counter-document.
import { isOutcomeUnknown } from "../api/error.js";
import { errorToast, h, openModal, toast, validateForm, type ModalHandle } from "../kit/index.js";
import { createLifetime } from "../kit/lifetime.js";
import { uuid } from "../uuid.js";
import { reversalQuestion, type JournalGroup } from "./journal-logic.js";
import type { JournalServer } from "./journal-server.js";

export const OUTCOME_UNKNOWN_HINT =
  "Ob die Buchung zurückgenommen wurde, ist unbekannt. Erneutes Senden wiederholt genau diese Anfrage und bucht nicht doppelt.";

/**
 * One intended reversal has one idempotency key: a refusal by the server frees it (nothing was
 * booked), an unknown outcome keeps it and freezes the reason, so a repeat is the same request
 * and the server answers it instead of booking twice. Closing the dialog (or its owner) aborts.
 */
export function openReverseDialog(group: JournalGroup, server: JournalServer, onReversed: () => void, ownerSignal?: AbortSignal): ModalHandle {
  const lifetime = createLifetime();
  if (ownerSignal) {
    const endWithOwner = () => lifetime.release();
    ownerSignal.addEventListener("abort", endWithOwner, { once: true });
    lifetime.add(() => ownerSignal.removeEventListener("abort", endWithOwner));
  }
  let idempotencyKey = uuid();
  const reason = h("input", {
    type: "text",
    class: "reverse-reason",
    placeholder: "z. B. falscher Zielplatz gescannt",
    required: true,
    pattern: ".*\\S.*",
    dataset: { invalidHint: "Bitte einen Grund angeben." },
    autofocus: true,
  });
  let sending = false;

  async function submit(close: () => void): Promise<void> {
    if (sending) return;
    const text = reason.value.trim();
    sending = true;
    try {
      await server.reverse(group.documentId!, text, idempotencyKey, lifetime.signal);
    } catch (error) {
      if (lifetime.released) return;
      if (isOutcomeUnknown(error)) {
        reason.readOnly = true;
        errorToast(OUTCOME_UNKNOWN_HINT, "Zurücknehmen");
      } else {
        idempotencyKey = uuid();
        errorToast(error, "Zurücknehmen");
      }
      return;
    } finally {
      sending = false;
    }
    toast(`${group.label} ${group.documentNumber} zurückgenommen.`, { type: "ok" });
    close();
    onReversed();
  }

  // A form, so Enter in the reason field books like the button; an empty reason marks the field.
  const form = h(
    "form",
    { class: "reverse-dialog" },
    h("p", null, reversalQuestion(group)),
    h("label", { class: "field" }, h("span", { class: "field-label" }, "Grund (Pflicht)"), reason),
    h("p", { class: "hint" }, "Quarlon bucht einen Gegenbeleg mit deinem Namen und diesem Grund."),
  );
  const handle = openModal({
    title: "Buchung zurücknehmen",
    body: form,
    actions: [
      { label: "Abbrechen", class: "ghost" },
      { label: "Zurücknehmen", class: "warn", onClick: () => form.requestSubmit() },
    ],
  });
  validateForm(form, () => submit(() => handle.close()));
  void handle.closed.then(() => lifetime.release());
  return handle;
}
