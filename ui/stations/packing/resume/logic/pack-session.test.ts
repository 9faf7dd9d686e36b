import { describe, expect, test } from "vitest";
import type { LineItem, OrderRecord } from "../../logic/order-record.js";
import { buildLines, type PackLine } from "../../logic/pack-lines.js";
import { packLine } from "../../logic/pack-lines.fixture.js";
import {
  applyPackedCounts,
  PACK_SESSION_MAX_AGE_MS,
  packSessionSnapshot,
  parseStoredSession,
  missingLinesText,
  sessionAgeText,
  sessionSummary,
  type OpenOrderState,
  type OrderSnapshot,
  type PackSnapshot,
  type PackViewState,
  type SavedCarrierFields,
} from "./pack-session.js";

const NOW = 1_800_000_000_000;
const CARRIER: SavedCarrierFields = {
  dims: { lengthMm: 300, widthMm: 200, heightMm: 100 },
  selectedCartonId: "k1",
  dimsManuallyEdited: false,
  selectedService: "V01PAK",
  produktcode: null,
  selectedWarehouseId: "wh-1",
  wasSoftFormatService: false,
  paketReasonText: null,
  extraServices: [],
  extraServicesCarrierCode: null,
};

const li = (id: string, sku: string, quantity: number, extra: Partial<LineItem> = {}): LineItem => ({ id, sku, title: `Artikel ${sku}`, quantity, ...extra });
const orderOf = (lines: LineItem[]): OrderRecord => ({ id: "o-1", order_number: "1001", status: "PENDING", line_items: lines }) as OrderRecord;

type StateFields = Partial<Omit<PackViewState, "open">> & Partial<OpenOrderState> & { closed?: boolean };

/** The pack view's state; `closed` means no order is open. */
function state({ view = "pack", cartContext = false, cart = null, cartEntries = [], closed = false, ...open }: StateFields): PackViewState {
  const order = { order: { id: "o-1", order_number: "1001" }, lines: [], hasLabel: false, carrier: CARRIER, shipments: [], ...open };
  return { view, cartContext, cart, cartEntries, open: closed ? null : order };
}

/** Saves `counts` (by SKU) on the order's lines, then lays the job over the lines of the order as it is now. */
function resume(before: LineItem[], counts: Record<string, number>, after: LineItem[]): { lines: PackLine[]; missing: unknown[] } {
  const saved = buildLines(orderOf(before)).map((line) => ({ ...line, packed: counts[String(line.li.sku)] ?? 0 }));
  const snapshot = packSessionSnapshot(state({ lines: saved }), NOW) as OrderSnapshot;
  return applyPackedCounts(buildLines(orderOf(after)), snapshot.pack);
}
const countsBySku = (lines: PackLine[]) => Object.fromEntries(lines.map((line) => [line.li.sku, line.packed]));

describe("saved counts follow their article, not the row", () => {
  const a = li("l-a", "A", 2);
  const b = li("l-b", "B", 3);
  const c = li("l-c", "C", 1);
  test.each([
    ["unchanged", [a, b, c], [a, b, c], { A: 1, B: 3, C: 0 }, []],
    ["a line added in front", [a, b, c], [li("l-n", "N", 4), a, b, c], { N: 0, A: 1, B: 3, C: 0 }, []],
    ["lines moved", [a, b, c], [c, b, a], { C: 0, B: 3, A: 1 }, []],
    ["the first line cancelled", [a, b, c], [{ ...a, cancelled_quantity: 2 }, b, c], { B: 3, C: 0 }, [{ title: "Artikel A", packed: 1 }]],
    ["a line removed", [a, b, c], [b, c], { B: 3, C: 0 }, [{ title: "Artikel A", packed: 1 }]],
    ["partly cancelled: the count shrinks to what is still wanted", [a, b, c], [a, { ...b, cancelled_quantity: 1 }, c], { A: 1, B: 2, C: 0 }, []],
  ])("%s", (_name, before, after, expected, missing) => {
    const result = resume(before, { A: 1, B: 3 }, after);
    expect(countsBySku(result.lines)).toEqual(expected);
    expect(result.missing).toEqual(missing);
  });

  test("the same article twice keeps each row's own count", () => {
    const first = { sku: "A", title: "Artikel A", quantity: 2 };
    const second = { sku: "A", title: "Artikel A", quantity: 5 };
    const saved = buildLines(orderOf([first, second])).map((line, i) => ({ ...line, packed: i === 0 ? 2 : 4 }));
    const snapshot = packSessionSnapshot(state({ lines: saved }), NOW) as OrderSnapshot;
    expect(applyPackedCounts(buildLines(orderOf([first, second])), snapshot.pack).lines.map((line) => line.packed)).toEqual([2, 4]);
  });

  test("set components are told apart by their set and product; the header is never counted", () => {
    const header = packLine({ id: "l-set", title: "Set" }, { isSetParent: true, want: 0, selected: false });
    const component = (product: string, packed: number) =>
      packLine({ title: product, product_id: product, variant_id: `v-${product}` }, { _setComponentOf: "set-1", want: 2, packed });
    const saved = [header, component("mug", 2), component("plate", 1)];
    const snapshot = packSessionSnapshot(state({ lines: saved }), NOW) as OrderSnapshot;
    const fresh = [header, component("plate", 0), component("mug", 0)];
    expect(applyPackedCounts(fresh, snapshot.pack).lines.map((line) => line.packed)).toEqual([0, 1, 2]);
  });
});

describe("wants and counts", () => {
  test.each([
    // [current want, saved want, saved count] → [want, packed]
    ["a reduction survives", 5, 3, 1, 3, 1],
    ["a reduction never beyond what is open now", 2, 3, 3, 2, 2],
    ["a count above the want is cut", 2, 2, 4, 2, 2],
    ["no saved want keeps the current one", 4, null, 1, 4, 1],
    ["a saved want of 0 is no reduction", 4, 0, 1, 4, 1],
    ["a negative or missing count is 0", 4, 4, -3, 4, 0],
  ])("%s", (_name, currentWant, savedWant, savedCount, want, packed) => {
    const line = packLine({ id: "l-1", sku: "A" }, { want: currentWant });
    const result = applyPackedCounts([line], { packed: [savedCount], want: [savedWant as number], keys: ["l:l-1#0"] });
    expect(result.lines[0]).toMatchObject({ want, packed });
  });

  test("a job saved without identities is laid over by position only while the line count is unchanged", () => {
    const lines = [packLine({ id: "l-1" }, { want: 2 }), packLine({ id: "l-2" }, { want: 2 })];
    expect(applyPackedCounts(lines, { packed: [1, 2], want: [2, 2] }).lines.map((line) => line.packed)).toEqual([1, 2]);
    const changed = applyPackedCounts(lines, { packed: [1], want: [2] });
    expect(changed.matched).toBe(false);
    expect(changed.lines.map((line) => line.packed)).toEqual([0, 0]);
  });
});

describe("snapshot", () => {
  const cart = { id: "c-7", barcode: "PW-007", operational_status: "at_station", label: "7" };
  test.each([
    ["start view: nothing, so a saved job stays", state({ view: "start", closed: true }), null],
    ["pack view with a label: nothing", state({ hasLabel: true }), null],
    ["cart context without entries: the order", state({ cartContext: true, cart, cartEntries: [] }), "pack"],
    ["cart context with entries: the cart", state({ cartContext: true, cart, cartEntries: [{ packed: true }] }), "cart"],
    ["an open order", state({}), "pack"],
  ])("%s", (_name, input, view) => {
    expect(packSessionSnapshot(input, NOW)?.view ?? null).toBe(view);
  });

  test("the order job keeps the order's id and number, not the order", () => {
    const snapshot = packSessionSnapshot(state({ order: { id: "o-1", order_number: "1001", shipping_address: { name: "Eva" } } as never }), NOW);
    expect(JSON.stringify(snapshot)).not.toContain("Eva");
  });
});

describe("parseStoredSession", () => {
  const stored = (fields: Record<string, unknown>) =>
    JSON.stringify({ v: 1, ts: NOW, view: "pack", cartContext: false, pack: { orderId: "o-1", packed: [1], want: [2] }, ...fields });
  test.each([
    ["exactly 12 h old is offered", stored({ ts: NOW - PACK_SESSION_MAX_AGE_MS }), true],
    ["12 h and 1 ms old is discarded", stored({ ts: NOW - PACK_SESSION_MAX_AGE_MS - 1 }), false],
    ["not JSON", "{kaputt", false],
    ["another version", stored({ v: 2 }), false],
    ["no save time", stored({ ts: undefined }), false],
    ["an order job without order id", stored({ pack: { packed: [], want: [] } }), false],
    ["a cart job", JSON.stringify({ v: 1, ts: NOW, view: "cart", cartContext: true, cart: { id: "c" }, cartFaecher: [] }), true],
    ["a cart job without cart", JSON.stringify({ v: 1, ts: NOW, view: "cart", cartContext: true, cartFaecher: [] }), false],
  ])("%s", (_name, text, offered) => {
    expect(parseStoredSession(text, NOW) !== null).toBe(offered);
  });
});

describe("sessionSummary", () => {
  const cart = (label: string | null, entries: object[]): PackSnapshot => ({
    v: 1,
    ts: NOW,
    view: "cart",
    cartContext: true,
    cart: { id: "c-12345678-9", barcode: null, operational_status: null, label },
    cartFaecher: entries,
  });
  const order = (orderNumber: string | null, packed: number[]): PackSnapshot => ({
    v: 1,
    ts: NOW,
    view: "pack",
    cartContext: false,
    pack: { ...CARRIER, orderId: "abcdef123456", orderNumber, packed, want: [] },
  });
  test.each([
    ["a cart by compartments", cart("7", [{ packed: true }, { packed: true }, { packed: true }, { packed: false }, {}]), "Wagen Nr. 7 — 3/5 Fächer gepackt"],
    ["a cart by orders", cart(null, [{ packed: true, perVariant: true }, {}]), "Wagen c-123456 — 1/2 Aufträge gepackt"],
    ["an order", order("1001", [1, 2, 0]), "Auftrag 1001 — 3 Pos. gepackt"],
    ["an order without number", order(null, [1]), "Auftrag abcdef12 — 1 Pos. gepackt"],
  ])("%s", (_name, snapshot, text) => {
    expect(sessionSummary(snapshot)).toBe(text);
  });

  test("the age in whole minutes, rounded", () => {
    expect(sessionAgeText({ ts: NOW - 89_999 }, NOW)).toBe("(vor 1 min)");
    expect(sessionAgeText({ ts: NOW - 90_000 }, NOW)).toBe("(vor 2 min)");
  });
});

test("lines the order no longer has are named; what was packed for them must come out", () => {
  expect(
    missingLinesText([
      { title: "Becher", packed: 2 },
      { title: "Teller", packed: 0 },
    ]),
  ).toBe("Nicht mehr im Auftrag: Becher (2 gepackt), Teller — dafür Gepacktes wieder aus dem Paket nehmen.");
  expect(missingLinesText([{ title: "Teller", packed: 0 }])).toBe("Nicht mehr im Auftrag: Teller.");
});
