// "Zuletzt gebucht": the recent bookings one row per document, filtered to the user's own on
// request, with "Rückgängig" for those who may take a booking back.
import { badge, clear, empty, fmtDate, h, ident, loading, openModal, type ModalHandle } from "../kit/index.js";
import { errorText } from "../error-text.js";
import { createLifetime } from "../kit/lifetime.js";
import {
  emptyJournalText,
  groupJournal,
  MAX_GROUPS_SHOWN,
  MAX_LINES_SHOWN,
  mayReverse,
  onlyMine,
  type JournalGroup,
  type JournalLine,
} from "./journal-logic.js";
import { API_JOURNAL, type JournalServer } from "./journal-server.js";
import { openReverseDialog } from "./reverse-dialog.js";

export interface JournalScope {
  /** The station warehouse; "" for none. */
  warehouseId: string;
  userId: string;
  role: string;
}

const HINT_MAY_REVERSE = "„Rückgängig“ bucht einen Gegenbeleg — die ursprüngliche Buchung bleibt im Journal stehen.";
const HINT_MAY_NOT_REVERSE = "Zurücknehmen kann nur ein Inhaber oder Admin. Fehlbuchung? Bitte als Problem melden.";

export function openJournalDialog(scope: JournalScope, server: JournalServer = API_JOURNAL): ModalHandle {
  const canReverse = mayReverse(scope.role);
  const list = h("div", { class: "journal-list" });
  const mineBox = h("input", { type: "checkbox", checked: true, onChange: () => render() });
  let groups: JournalGroup[] | null = null;
  /** Closing the dialog aborts its requests. */
  const lifetime = createLifetime();
  /** Only the newest load may draw. */
  let loadSeq = 0;

  async function reload(): Promise<void> {
    const seq = ++loadSeq;
    groups = null;
    clear(list).append(loading("Buchungen laden …"));
    try {
      const entries = await server.load(scope.warehouseId, lifetime.signal);
      if (seq !== loadSeq) return;
      groups = groupJournal(entries);
      render();
    } catch (error) {
      if (seq !== loadSeq) return;
      clear(list).append(empty(`Journal nicht abrufbar: ${errorText(error)}`, "⚠"));
    }
  }

  function render(): void {
    if (!groups) return;
    const filtered = mineBox.checked;
    const shown = filtered ? onlyMine(groups, scope.userId) : groups;
    clear(list);
    if (shown.length === 0) {
      list.append(empty(emptyJournalText(groups.length, filtered), "☰"));
      return;
    }
    list.append(...shown.slice(0, MAX_GROUPS_SHOWN).map(groupRow));
  }

  function groupRow(group: JournalGroup): HTMLElement {
    const reverseButton =
      group.reversible && canReverse
        ? h(
            "button",
            { type: "button", class: "warn journal-reverse", onClick: () => openReverseDialog(group, server, () => void reload(), lifetime.signal) },
            "Rückgängig",
          )
        : null;
    const hidden = group.lines.length - MAX_LINES_SHOWN;
    return h(
      "div",
      { class: "journal-row", "data-key": group.key },
      h(
        "div",
        { class: "journal-head" },
        h("b", { class: "journal-label" }, group.label),
        group.documentNumber ? h("span", { class: "journal-number" }, group.documentNumber) : null,
        group.orderNumber ? h("span", { class: "journal-order" }, `Auftrag ${group.orderNumber}`) : null,
        group.isReversal ? badge("Storno", "badge-info") : null,
        group.alreadyReversed ? badge("zurückgenommen", "badge-warn") : null,
        h("span", { class: "journal-meta" }, `${group.actorName || "unbekannt"} · ${fmtDate(group.createdAt)}`),
        reverseButton,
      ),
      h("ul", { class: "journal-lines" }, group.lines.slice(0, MAX_LINES_SHOWN).map(lineRow)),
      hidden > 0 ? h("div", { class: "journal-more" }, `+${hidden} weitere Positionen`) : null,
      group.note ? h("div", { class: "journal-note" }, group.note) : null,
    );
  }

  function lineRow(line: JournalLine): HTMLElement {
    return h(
      "li",
      { class: "journal-line" },
      h("span", { class: "journal-delta" }, line.delta),
      ident("sku", line.sku),
      h("span", { class: "journal-title" }, line.title),
      line.route ? ident("bin", line.route) : null,
      line.lot ? h("span", { class: "journal-lot" }, `Charge ${line.lot}`) : null,
    );
  }

  const handle = openModal({
    title: "Zuletzt gebucht",
    wide: true,
    body: h(
      "div",
      { class: "journal-dialog" },
      h(
        "div",
        { class: "journal-toolbar" },
        h("label", { class: "journal-mine" }, mineBox, "Nur meine"),
        h("button", { type: "button", class: "ghost journal-reload", onClick: () => void reload() }, "↻ Aktualisieren"),
      ),
      list,
      h("p", { class: "hint journal-hint" }, canReverse ? HINT_MAY_REVERSE : HINT_MAY_NOT_REVERSE),
    ),
    actions: [{ label: "Schließen", class: "ghost" }],
    onClose: () => {
      ++loadSeq;
      lifetime.release();
    },
  });
  void reload();
  return handle;
}
