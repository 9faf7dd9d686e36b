import { describe, expect, it } from "vitest";
import { FAILED_STOCK_INFO, type StockInfo } from "./stock-info.js";
import { binTags, packStockBannerText, stockCellText, stockWarning } from "./stock-texts.js";

const info = (change: Partial<StockInfo>): StockInfo => ({ ...FAILED_STOCK_INFO, failed: false, ...change });
const B = { whId: "B", label: "Lager B", onHand: 4 };
const C = { whId: "C", label: "Lager C", onHand: 2 };
const D = { whId: "D", label: "Lager D", onHand: 1 };

describe("stock hints", () => {
  it.each([
    ["ok", [], "✓ vorrätig"],
    ["elsewhere", [B, C], "⚠ Lager B +1"],
    ["none", [], "ⓘ kein Bestand"],
    ["unknown", [], "—"],
    [null, [], "—"],
  ] as const)("cell %s", (level, others, text) => {
    expect(stockCellText(level, others).text).toBe(text);
  });

  it.each([
    [
      "short with stock elsewhere",
      3,
      info({ onHand: 1, elsewhere: [B, C, D] }),
      { tone: "warn", text: "⚠ Hier nur 1 von 3 — Bestand in Lager B: 4, Lager C: 2 +1 → wahrscheinlich dort packen.", reduceTo: 1 },
    ],
    ["nothing here, nothing elsewhere", 2, info({ onHand: 0 }), { tone: "info", text: "ⓘ Hier nur 0 von 2 — kein weiterer Bestand erfasst.", reduceTo: null }],
    ["enough here", 2, info({ onHand: 5 }), { tone: "ok", text: "✓ hier vorrätig (5 verfügbar)", reduceTo: null }],
    ["no figure here", 2, info({ onHand: null }), null],
    ["nothing wanted", 0, info({ onHand: 1 }), null],
  ])("warning: %s", (_case, want, stock, warning) => {
    expect(stockWarning(want, stock)).toEqual(warning);
  });

  it("bin tags tell a failed lookup from an empty one", () => {
    expect(binTags(FAILED_STOCK_INFO).map((tag) => tag.text)).toEqual(["Lagerort -"]);
    expect(binTags(info({})).map((tag) => tag.text)).toEqual(["Lagerort - (kein Bestand)"]);
    expect(binTags(info({ binList: ["A", "B", "C", "D"], binMore: 2 })).map((tag) => tag.text)).toEqual(["Bin A", "Bin B", "Bin C", "Bin D", "+2"]);
  });

  it("the banner shows only for elsewhere and none", () => {
    expect(packStockBannerText("elsewhere", [B, C])).toContain("Bestand in: Lager B, Lager C.");
    expect(packStockBannerText("none", [])).toMatch(/^ⓘ Im eingeloggten Lager/);
    expect([packStockBannerText("ok", []), packStockBannerText("unknown", [])]).toEqual([null, null]);
  });
});
