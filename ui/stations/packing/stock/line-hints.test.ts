// @vitest-environment happy-dom
import { describe, expect, it, vi } from "vitest";
import { FAILED_STOCK_INFO, type StockInfo } from "../logic/stock-info.js";
import { binTagsElement, packStockBanner, stockWarningElement } from "./line-hints.js";

const info = (onHand: number | null, elsewhere: Array<[string, number]> = [], bins: string[] = []): StockInfo => ({
  binsText: "",
  binList: bins.slice(0, 4),
  binMore: Math.max(0, bins.length - 4),
  binsAll: bins,
  onHand,
  elsewhere: elsewhere.map(([label, count], i) => ({ whId: `W${i + 2}`, label, onHand: count })),
  failed: false,
});

describe("bin tags", () => {
  it.each([
    [info(3, [], ["A", "B", "C", "D", "E"]), ["Bin A", "Bin B", "Bin C", "Bin D", "+1"]],
    [info(0), ["Lagerort - (kein Bestand)"]],
    [FAILED_STOCK_INFO, ["Lagerort -"]],
  ])("%#", (stock, texts) => {
    expect([...binTagsElement(stock).children].map((tag) => tag.textContent)).toEqual(texts);
  });
});

describe("stock warning", () => {
  it("offers to ship only what is here and hands the reduced want", () => {
    const onReduce = vi.fn();
    const warning = stockWarningElement(5, info(2, [["Außenlager Leipzig", 9]]), onReduce)!;
    expect(warning.querySelector("span")?.textContent).toBe("⚠ Hier nur 2 von 5 — Bestand in Außenlager Leipzig: 9 → wahrscheinlich dort packen.");
    const reduce = warning.querySelector<HTMLButtonElement>(".stock-reduce")!;
    expect(reduce.textContent).toBe("nur 2 versenden");
    reduce.click();
    expect(onReduce).toHaveBeenCalledWith(2);
  });

  it.each([
    ["covered here", 2, info(5), "ok", false],
    ["nothing here, nothing elsewhere: no offer", 2, info(0), "info", false],
    ["no figure: silent", 2, info(null), null, false],
  ])("%s", (_case, want, stock, tone, offered) => {
    const warning = stockWarningElement(want, stock, () => {});
    expect([warning?.dataset.tone ?? null, Boolean(warning?.querySelector(".stock-reduce"))]).toEqual([tone, offered]);
  });
});

describe("order banner", () => {
  it.each([
    [[{ want: 3, info: info(1, [["Außenlager Leipzig", 4]]) }], "elsewhere"],
    [[{ want: 3, info: info(1) }], "none"],
    [[{ want: 1, info: info(1) }], null],
    [[{ want: 1, info: FAILED_STOCK_INFO }], null],
  ])("%#", (lines, level) => {
    expect(packStockBanner(lines)?.dataset.level ?? null).toBe(level);
  });
});
