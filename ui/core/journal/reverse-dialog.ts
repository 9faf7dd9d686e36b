// "Buchung zurücknehmen": asks for the reason and has the server book the counter-document.
import { errorToast, h, openModal, toast, validateForm, type ModalHandle } from "../kit/index.js";
import { reversalQuestion, type JournalGroup } from "./journal-logic.js";
import type { JournalServer } from "./journal-server.js";

export function openReverseDialog(group: JournalGroup, server: JournalServer, onReversed: () => void): ModalHandle {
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
      await server.reverse(group.documentId!, text);
    } catch (error) {
      errorToast(error, "Zurücknehmen");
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
  return handle;
}
