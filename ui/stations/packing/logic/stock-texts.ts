// The stock hints of the packing table: the queue cell, the bin tags and stock warning of a pack
// line, and the order banner. A missing figure gives a neutral hint or none, never an alarm.
import type { StockVerdictLevel } from "./queue-fact.js";
import type { StockInfo, WarehouseStock } from "./stock-info.js";

export interface HintText {
  text: string;
  title: string;
}

/** The "Bestand" cell of a queue row. */
export function stockCellText(level: StockVerdictLevel | null, otherWarehouses: readonly WarehouseStock[]): HintText {
  if (level === "ok") return { text: "✓ vorrätig", title: "Voll versandfähiger Bestand im eingeloggten Lager" };
  if (level === "elsewhere" && otherWarehouses.length > 0) {
    const more = otherWarehouses.length > 1 ? ` +${otherWarehouses.length - 1}` : "";
    return {
      text: `⚠ ${otherWarehouses[0].label}${more}`,
      title: `Hier wahrscheinlich nicht (vollständig) packbar — Bestand in: ${otherWarehouses.map((entry) => entry.label).join(", ")}`,
    };
  }
  if (level === "none") return { text: "ⓘ kein Bestand", title: "Kein versandfähiger Bestand erfasst (evtl. ungepflegt) — hier wahrscheinlich nicht packbar" };
  return { text: "—", title: "" };
}

/** The bin tags of a pack line: "Bin {code}" each and "+{n}", or the hint that none is known. */
export function binTags(info: StockInfo): HintText[] {
  if (info.binList.length === 0) return [{ text: info.failed ? "Lagerort -" : "Lagerort - (kein Bestand)", title: "" }];
  const tags = info.binList.map((bin) => ({ text: `Bin ${bin}`, title: "" }));
  return info.binMore > 0 ? [...tags, { text: `+${info.binMore}`, title: `${info.binMore} weitere Lagerort(e)` }] : tags;
}

export interface StockWarning {
  tone: "ok" | "warn" | "info";
  text: string;
  /** "nur {here} versenden" is offered when some stock is here. */
  reduceTo: number | null;
}

/** The stock warning of a selected, scannable pack line; null without a figure here or without want. */
export function stockWarning(want: number, info: StockInfo): StockWarning | null {
  const here = info.onHand;
  if (typeof here !== "number" || want <= 0) return null;
  if (here >= want) return { tone: "ok", text: `✓ hier vorrätig (${here} verfügbar)`, reduceTo: null };
  const reduceTo = here > 0 ? Math.max(1, here) : null;
  if (info.elsewhere.length === 0) return { tone: "info", text: `ⓘ Hier nur ${here} von ${want} — kein weiterer Bestand erfasst.`, reduceTo };
  const listed = info.elsewhere.slice(0, 2).map((entry) => `${entry.label}: ${entry.onHand}`);
  const more = info.elsewhere.length > 2 ? ` +${info.elsewhere.length - 2}` : "";
  return { tone: "warn", text: `⚠ Hier nur ${here} von ${want} — Bestand in ${listed.join(", ")}${more} → wahrscheinlich dort packen.`, reduceTo };
}

export function reduceButtonTexts(here: number): HintText {
  return {
    text: `nur ${here} versenden`,
    title: `Versandmenge auf ${here} reduzieren — Rest bleibt offen (Teilversand). Die Teilmenge versendet DHL itemisiert; andere Carrier labeln immer die GANZE Bestellung.`,
  };
}

/** The banner of the pack view, or null when it stays hidden. */
export function packStockBannerText(level: StockVerdictLevel, otherWarehouses: readonly WarehouseStock[]): string | null {
  if (level === "elsewhere") {
    const labels = otherWarehouses.map((entry) => entry.label).join(", ");
    return `⚠ Hier wahrscheinlich nicht vollständig packbar — Bestand in: ${labels}. Nur die hier vorhandene Teilmenge ist versendbar (Rest bleibt offen).`;
  }
  if (level === "none") {
    return "ⓘ Im eingeloggten Lager ist kein (ausreichender) versandfähiger Bestand erfasst — hier wahrscheinlich nicht packbar (Bestand evtl. ungepflegt).";
  }
  return null;
}
