import { describe, expect, it } from "vitest";
import { countTagText, emptyListMessage } from "./queue-texts.js";

describe("queue texts", () => {
  it.each([
    [12, 12, false, "12 versandbereit"],
    [3, 12, false, "3/12 gefiltert"],
    [3, 3, true, "3 mit Artikel"],
  ])("count tag %d of %d, article filter %s", (visible, total, article, text) => {
    expect(countTagText(visible, total, article)).toBe(text);
  });

  const quiet = { articleFilter: false, narrowed: false, partialHiddenWithPartials: false, hideNoStockWithOrders: false };
  it.each([
    [{ ...quiet, articleFilter: true, narrowed: true }, "Kein offener Auftrag mit diesem Artikel."],
    [{ ...quiet, narrowed: true, partialHiddenWithPartials: true }, "Kein Auftrag passt zu den Filtern — Filter zurücksetzen oder Suchbegriff ändern."],
    [{ ...quiet, partialHiddenWithPartials: true, hideNoStockWithOrders: true }, "Alle offenen Aufträge sind teilversendet und gerade ausgeblendet."],
    [{ ...quiet, hideNoStockWithOrders: true }, "Keine hier packbaren offenen Aufträge — Aufträge ohne Bestand sind ausgeblendet."],
    [quiet, "Keine offenen Aufträge."],
  ])("empty list %j", (state, message) => {
    expect(emptyListMessage(state)).toBe(message);
  });
});
