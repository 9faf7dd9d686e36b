// @vitest-environment happy-dom
// The checklist writes a changed count into the row that shows it: the row must then read exactly
// like one built anew for the line, and a line that names another article gets a new row.
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import { createLifetime } from "../../../core/kit/lifetime.js";
import { h } from "../../../core/kit/index.js";
import { packLine, VARIANT_A } from "../logic/pack-lines.fixture.js";
import type { PackLine } from "../logic/pack-lines.js";
import type { StockInfo } from "../logic/stock-info.js";
import { checklistLines, type ChecklistSources } from "./checklist-lines.js";

const SHORT_STOCK: StockInfo = { binsText: "Bin A-01", binList: ["A-01"], binMore: 0, binsAll: ["A-01"], onHand: 1, elsewhere: [], failed: false };

const noop = () => {};
const actions = { count: noop, select: noop, reduce: noop };

/** A checklist whose lookups answer at once: no pictures, no extra EANs, the given stock. */
function checklist(stock: StockInfo | null = null) {
  const life = createLifetime();
  const sources: ChecklistSources = {
    images: { slot: () => ({ element: h("span", { class: "pack-line-image-slot" }), load: noop }) },
    variantBarcodes: async () => [],
    stockInfo: stock ? async () => stock : null,
  };
  return checklistLines(life, sources, { readOnly: false, kaufland: false, actions, onStock: noop });
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
const rowsOf = (element: HTMLElement) => [...element.querySelectorAll<HTMLElement>(".pack-line")];

const FOOD = { id: "l1", sku: "HF-10", title: "Hundefutter", quantity: 2, variant_id: VARIANT_A };
const BONE = { id: "l2", sku: "KS-03", title: "Kauknochen", quantity: 1 };

describe("checklist rows", () => {
  // Without a way to tell what is near the screen, every row's aids load at once.
  beforeAll(() => vi.stubGlobal("IntersectionObserver", undefined));
  afterAll(() => vi.unstubAllGlobals());

  // Each case: the first line as drawn first, then after one change (the second line stays), and
  // what its row shows then: count, classes, enabled buttons.
  const cases: [string, PackLine, PackLine, { qty: string; classes: string; enabled: string[] }][] = [
    [
      "a tick",
      packLine(FOOD, { want: 2 }),
      packLine(FOOD, { want: 2, packed: 1 }),
      { qty: "1/2", classes: "pack-line", enabled: ["nur 1 versenden", "−", "+1", "✓ alle"] },
    ],
    [
      "the line completed",
      packLine(FOOD, { want: 2, packed: 1 }),
      packLine(FOOD, { want: 2, packed: 2 }),
      { qty: "2/2", classes: "pack-line is-done", enabled: ["nur 1 versenden", "−"] },
    ],
    [
      "a count taken back",
      packLine(FOOD, { want: 2, packed: 2 }),
      packLine(FOOD, { want: 2, packed: 1 }),
      { qty: "1/2", classes: "pack-line", enabled: ["nur 1 versenden", "−", "+1", "✓ alle"] },
    ],
    [
      "the line unselected",
      packLine(FOOD, { want: 2, packed: 1 }),
      packLine(FOOD, { want: 2, packed: 1, selected: false }),
      { qty: "—", classes: "pack-line is-off", enabled: [] },
    ],
    [
      "the want reduced to the stock here",
      packLine(FOOD, { want: 2 }),
      packLine(FOOD, { want: 1 }),
      { qty: "0/1", classes: "pack-line", enabled: ["+1", "✓ alle"] },
    ],
  ];

  it.each(cases)("%s: the kept row reads like a new one", async (_, before, after, shows) => {
    const bone = packLine(BONE);
    const kept = checklist(SHORT_STOCK);
    document.body.replaceChildren(kept.element);
    kept.show([before, bone]);
    await settle();
    const firstRow = rowsOf(kept.element)[0];
    kept.show([after, bone]);

    const fresh = checklist(SHORT_STOCK);
    document.body.append(fresh.element);
    fresh.show([after, bone]);
    await settle();

    expect(rowsOf(kept.element)[0]).toBe(firstRow);
    expect(firstRow.querySelector(".pack-line-qty")?.textContent).toBe(shows.qty);
    expect(firstRow.className).toBe(shows.classes);
    expect([...firstRow.querySelectorAll("button")].filter((button) => !button.disabled).map((button) => button.textContent)).toEqual(shows.enabled);
    expect(rowsOf(kept.element).map((row) => row.outerHTML)).toEqual(rowsOf(fresh.element).map((row) => row.outerHTML));
    const disabled = (list: HTMLElement) => rowsOf(list).map((row) => [...row.querySelectorAll("button")].map((button) => button.disabled));
    expect(disabled(kept.element)).toEqual(disabled(fresh.element));
  });

  it("builds a new row when the line names the article anew (its title came from the server)", () => {
    const list = checklist();
    list.show([packLine(BONE), packLine(FOOD, { want: 2 })]);
    const [, before] = rowsOf(list.element);
    list.show([packLine(BONE), packLine({ ...FOOD, _wmsProductTitle: "Hundefutter Lamm 10 kg" }, { want: 2, packed: 1 })]);
    const [, after] = rowsOf(list.element);
    expect(after).not.toBe(before);
    expect(after.querySelector(".pack-line-name")?.textContent).toBe("Hundefutter Lamm 10 kg");
    expect(after.querySelector(".pack-line-qty")?.textContent).toBe("1/2");
  });

  it("shows the stock hint on a kept row once the stock is known", async () => {
    const list = checklist(SHORT_STOCK);
    document.body.replaceChildren(list.element);
    list.show([packLine(FOOD, { want: 2 })]);
    const row = rowsOf(list.element)[0];
    expect(row.querySelector(".stock-warning")).toBeNull();
    await settle();
    expect(rowsOf(list.element)[0]).toBe(row);
    expect(row.querySelector(".stock-warning")?.textContent).toContain("Hier nur 1 von 2");
    expect(row.querySelector(".stock-reduce")?.textContent).toBe("nur 1 versenden");
  });
});
