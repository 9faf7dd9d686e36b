// The card "Packhinweise aus QN": the order's own note and the server's handling instructions per
// article. Refreshed with every drawing of the checklist, but asked again only when the articles
// change (counting never sends a request); an answer for an older request is dropped.
import { h } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import { wmsVariantId } from "../logic/line-codes.js";
import type { OrderRecord } from "../logic/order-record.js";
import { trimmedText } from "../logic/order-values.js";
import type { PackLine } from "../logic/pack-lines.js";
import { loadProductPackingNotes, notesCardVisible, notesKey, noteTargets, NOTES_TEXTS, type NoteReads, type NoteResult } from "../logic/packing-notes.js";

export interface PackingNotesCard {
  readonly element: HTMLElement;
  refresh(lines: readonly PackLine[]): void;
}

const block = (title: string, ...content: (HTMLElement | string)[]) =>
  h("div", { class: "pack-note-block" }, h("div", { class: "pack-note-title" }, title), ...content);

function resultBlock(result: NoteResult): HTMLElement | null {
  if (result.state === "unresolved") return block(result.title, h("p", { class: "pack-note-faint" }, NOTES_TEXTS.unresolved));
  if (result.state === "error") return block(result.title, h("p", { class: "pack-note-faint" }, NOTES_TEXTS.error));
  if (result.entries.length === 0) return null;
  return block(result.title, h("ul", { class: "pack-note-entries" }, ...result.entries.map((entry) => h("li", null, entry))));
}

export function packingNotesCard(life: Lifetime, order: OrderRecord, reads: NoteReads): PackingNotesCard {
  const orderNote = trimmedText(order.note);
  const shopId = trimmedText(order.shop_id) || null;
  const body = h("div", { class: "pack-notes-body" });
  const element = h(
    "section",
    { class: "queue-card pack-card pack-notes-card", hidden: true },
    h("h3", { class: "pack-card-title" }, NOTES_TEXTS.title),
    h("p", { class: "pack-note-hint" }, NOTES_TEXTS.hint),
    body,
  );
  const noteBlock = orderNote ? block(NOTES_TEXTS.orderNote, h("p", { class: "pack-order-note" }, orderNote)) : null;
  let lastKey = "";
  let seq = 0;

  return {
    element,
    refresh(lines) {
      const targets = noteTargets(lines, (line) => wmsVariantId(line.li));
      const key = notesKey(order.id, shopId, targets);
      if (key === lastKey) return;
      lastKey = key;
      const ticket = ++seq;
      element.hidden = false;
      body.replaceChildren(...(noteBlock ? [noteBlock] : []), h("p", { class: "pack-note-faint" }, NOTES_TEXTS.loading));
      void loadProductPackingNotes(targets, shopId, reads).then(
        life.ifAlive((results) => {
          if (ticket !== seq) return;
          element.hidden = !notesCardVisible(orderNote, results);
          body.replaceChildren(...(noteBlock ? [noteBlock] : []), ...results.map(resultBlock).filter((entry): entry is HTMLElement => entry !== null));
        }),
      );
    },
  };
}
