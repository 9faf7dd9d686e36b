// "Buchung zurücknehmen": asks for the reason and has the server book the counter-document.
import { errorToast, h, openModal, toast, type ModalHandle } from "../kit/index.js";
import { reversalQuestion, type JournalGroup } from "./journal-logic.js";
import type { JournalServer } from "./journal-server.js";

export function openReverseDialog(group: JournalGroup, server: JournalServer, onReversed: () => void): ModalHandle {
  const reason = h("input", { type: "text", class: "reverse-reason", placeholder: "z. B. falscher Zielplatz gescannt", autofocus: true });
  let sending = false;

  async function submit(close: () => void): Promise<void> {
    if (sending) return;
    const text = reason.value.trim();
    if (!text) {
      toast("Bitte einen Grund angeben.", { type: "warn" });
      return;
    }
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

  return openModal({
    title: "Buchung zurücknehmen",
    body: h(
      "div",
      { class: "reverse-dialog" },
      h("p", null, reversalQuestion(group)),
      h("label", { class: "field" }, h("span", { class: "field-label" }, "Grund (Pflicht)"), reason),
      h("p", { class: "hint" }, "Quarlon bucht einen Gegenbeleg mit deinem Namen und diesem Grund."),
    ),
    actions: [
      { label: "Abbrechen", class: "ghost" },
      { label: "Zurücknehmen", class: "warn", onClick: (close) => submit(close) },
    ],
  });
}
