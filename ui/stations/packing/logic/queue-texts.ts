// The texts of the pack queue's head, footer and empty state, and its per-device settings.

/** Per-device settings of the queue (values "1"/"0" unless stated). */
export const QUEUE_DEVICE_KEYS = Object.freeze({
  /** A sort id; see `storedSortId`. */
  sort: "packtisch.openOrdersSort",
  bundle: "packtisch.queueBundle",
  partialHidden: "packtisch.partialHidden",
  hideNoStock: "packtisch.hideNoStock",
});

export function countTagText(visible: number, total: number, articleFilter: boolean): string {
  if (articleFilter) return `${visible} mit Artikel`;
  return visible !== total ? `${visible}/${total} gefiltert` : `${total} versandbereit`;
}

export function footerTexts(loaded: number, drawn: number, entries: number): string[] {
  return [
    `Alle ${loaded} Aufträge geladen`,
    "Keine Seiten: Sortierung und Filter gelten immer für den gesamten Bestand.",
    `${drawn} von ${entries} Zeilen gezeichnet`,
  ];
}

export interface EmptyListState {
  articleFilter: boolean;
  /** Search text, facet chips or a quick filter other than "Alle". */
  narrowed: boolean;
  partialHiddenWithPartials: boolean;
  hideNoStockWithOrders: boolean;
}

/** The empty list message; the first that applies wins. */
export function emptyListMessage(state: EmptyListState): string {
  if (state.articleFilter) return "Kein offener Auftrag mit diesem Artikel.";
  if (state.narrowed) return "Kein Auftrag passt zu den Filtern — Filter zurücksetzen oder Suchbegriff ändern.";
  if (state.partialHiddenWithPartials) return "Alle offenen Aufträge sind teilversendet und gerade ausgeblendet.";
  if (state.hideNoStockWithOrders) return "Keine hier packbaren offenen Aufträge — Aufträge ohne Bestand sind ausgeblendet.";
  return "Keine offenen Aufträge.";
}
