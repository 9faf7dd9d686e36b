import { describe, expect, test } from "vitest";
import type { TextStore } from "./cartons.js";
import { computeSig, flushUnsynced, learnFrom, loadStore, PACK_LEARN_EVENT_CAP, recordEvent, storageKey, type LearnStoreData } from "./pack-learn.js";
import { prefillFor } from "./pack-prefill.js";
import { dimsSeedMm, weightSeedG } from "./line-weight.js";
import { packLine, VARIANT_A, VARIANT_B } from "./pack-lines.fixture.js";

function memoryStore(): TextStore & { data: Map<string, string> } {
  const data = new Map<string, string>();
  return { data, get: (key) => data.get(key) ?? null, set: (key, value) => (data.set(key, value), true) };
}

const NOW = new Date("2026-03-01T10:00:00Z");

describe("computeSig", () => {
  test("order and splitting do not matter; quantity and variant do", () => {
    const sig = computeSig([
      { variantId: "A", qty: 1 },
      { variant_id: "B", quantity: 2 },
    ]);
    expect(sig).toMatch(/^[0-9a-f]{16}$/);
    expect(
      computeSig([
        { variantId: "B", qty: 1 },
        { variantId: " A ", qty: 1 },
        { variantId: "B", qty: "1" },
      ]),
    ).toBe(sig);
    expect(
      computeSig([
        { variantId: "A", qty: 1 },
        { variantId: "B", qty: 1 },
      ]),
    ).not.toBe(sig);
    expect(
      computeSig([
        { variantId: "A", qty: 1 },
        { variantId: "C", qty: 2 },
      ]),
    ).not.toBe(sig);
  });

  test("the hashes are FNV-1a over UTF-16 code units with both offset bases", () => {
    expect(fnvReference("a", 0x811c9dc5)).toBe("e40c292c"); // the published FNV-1a test vector
    expect(computeSig([{ variantId: "A", qty: 1 }])).toBe(fnvReference("A:1", 0x811c9dc5) + fnvReference("A:1", 0x7ee3623b));
    expect(computeSig([{ variantId: "Ä", qty: 1 }])).toBe(fnvReference("Ä:1", 0x811c9dc5) + fnvReference("Ä:1", 0x7ee3623b));
    expect(
      computeSig([
        { variantId: "", qty: 1 },
        { variantId: "A", qty: 0 },
        { variantId: "A", qty: 1.5 },
      ]),
    ).toBe("");
  });
});

function fnvReference(text: string, basis: number): string {
  let hash = BigInt(basis);
  for (const unit of text.split("").map((char) => char.charCodeAt(0))) {
    hash ^= BigInt(unit);
    hash = (hash * 0x01000193n) % 0x100000000n;
  }
  return hash.toString(16).padStart(8, "0");
}

describe("learning", () => {
  const items = [{ variantId: VARIANT_A, qty: 1 }];
  const empty: LearnStoreData = { schemaVersion: 1, aggregates: {}, events: [] };

  test("an event keeps learned values it does not carry", () => {
    const first = learnFrom(empty, { items, weightG: 900, cartonPresetId: "karton-m" }, "t1", "e1", NOW);
    const second = learnFrom(
      first,
      { items, lengthMm: 300, widthMm: 200, heightMm: 150, weightG: 0, cartonPresetId: " " },
      "t1",
      "e2",
      new Date("2026-03-02T10:00:00Z"),
    );
    const sig = computeSig(items);
    expect(second.aggregates[sig]).toEqual({
      sig,
      items,
      cartonPresetId: "karton-m",
      lengthMm: 300,
      widthMm: 200,
      heightMm: 150,
      weightG: 900,
      count: 2,
      lastUsed: "2026-03-02T10:00:00.000Z",
    });
    expect(second.events[1]).toMatchObject({ clientEventId: "e2", tenantId: "t1", weightG: null, cartonPresetId: "", carrier: "", synced: false });
  });

  test("partial dimensions are stored as none; carrier lower-cased; an empty combination learns nothing", () => {
    const data = learnFrom(empty, { items, lengthMm: 300, widthMm: 200, carrier: " DHL " }, null, "e", NOW);
    expect(data.events[0]).toMatchObject({ lengthMm: null, widthMm: null, heightMm: null, carrier: "dhl", tenantId: "_none" });
    expect(learnFrom(empty, { items: [] }, null, "e", NOW)).toBe(empty);
  });

  test("the 5 001st event drops the oldest; the aggregates stay", () => {
    const one = learnFrom(empty, { items: [{ variantId: VARIANT_B, qty: 1 }] }, "t", "e", NOW);
    const full: LearnStoreData = { ...one, events: Array.from({ length: PACK_LEARN_EVENT_CAP }, (_, i) => ({ ...one.events[0], clientEventId: `e${i}` })) };
    const data = learnFrom(full, { items }, "t", "last", NOW);
    expect(data.events).toHaveLength(PACK_LEARN_EVENT_CAP);
    expect([data.events[0].clientEventId, data.events.at(-1)?.clientEventId]).toEqual(["e1", "last"]);
    expect(Object.keys(data.aggregates)).toHaveLength(2);
  });

  test("stores are per tenant, corrupt ones read as empty, and failures are swallowed", () => {
    const store = memoryStore();
    recordEvent(store, "t1", { items, weightG: 900 }, "e1", NOW);
    expect(loadStore(store, "t1").events).toHaveLength(1);
    expect(loadStore(store, "t2").events).toHaveLength(0);
    expect(flushUnsynced(store, "t1")).toBe(1);
    store.data.set(storageKey("t1"), "{broken");
    expect(loadStore(store, "t1")).toEqual(empty);
    const throwing: TextStore = {
      get: () => {
        throw new Error("unavailable");
      },
      set: () => false,
    };
    expect(() => recordEvent(throwing, "t1", { items }, "e", NOW)).not.toThrow();
    expect(storageKey(null)).toBe("wms-pack-learn:_none");
  });
});

describe("seeds", () => {
  test.each([
    [
      "200 g × 2 and 150 g × 1",
      [
        { variant: { weight: 200 }, quantity: 2 },
        { grams: 150, qty: 1 },
      ],
      550,
    ],
    ["a line without weight gives no seed", [{ variant: { weight: 200 }, quantity: 2 }, { grams: 150 }, { sku: "X" }], null],
    ["variant grams after a zero weight", [{ variant: { weight: 0, grams: 80 } }], 80],
  ])("%s", (_name, lines, seed) => {
    expect(weightSeedG(lines)).toBe(seed);
  });

  test.each([
    ["one line of quantity 1", [{ quantity: 1, variant: { length: 310.7, width: 220, height: 90 } }], { lengthMm: 310, widthMm: 220, heightMm: 90 }],
    ["centimetre values are ignored", [{ quantity: 1, variant: { length: 30, width: 20, height: 10 } }], null],
    ["quantity 2 does not add up to a carton", [{ quantity: 2, variant: { length: 310, width: 220, height: 90 } }], null],
    ["the line's own measures", [{ lengthMm: 100, widthMm: 100, heightMm: 50 }], { lengthMm: 100, widthMm: 100, heightMm: 50 }],
  ])("%s", (_name, lines, dims) => {
    expect(dimsSeedMm(lines)).toEqual(dims);
  });
});

describe("prefillFor", () => {
  const lines = [packLine({ variant_id: VARIANT_A, variant: { weight: 200 } }, { ordered: 2, want: 2 }), packLine({ variant_id: VARIANT_B, grams: 150 })];

  test("learned values beat master data", () => {
    const learned = learnFrom(
      { schemaVersion: 1, aggregates: {}, events: [] },
      {
        items: [
          { variantId: VARIANT_B, qty: 1 },
          { variantId: VARIANT_A, qty: 2 },
        ],
        cartonPresetId: "karton-m",
        weightG: 700,
        lengthMm: 300,
        widthMm: 200,
        heightMm: 150,
      },
      "t",
      "e",
      NOW,
    );
    expect(prefillFor(lines, learned)).toMatchObject({
      cartonId: "karton-m",
      dims: { lengthMm: 300, widthMm: 200, heightMm: 150 },
      learnedG: 700,
      learnedCount: 1,
      seedG: null,
      hint: "aus Verlauf (1×)",
    });
  });

  test("else master data over the ordered quantities, set headers left out", () => {
    const withHeader = [packLine({ title: "Set" }, { isSetParent: true, want: 0 }), ...lines];
    expect(prefillFor(withHeader, { schemaVersion: 1, aggregates: {}, events: [] })).toMatchObject({
      cartonId: null,
      seedG: 550,
      dims: null,
      hint: "Vorschlag aus Stammdaten",
    });
    expect(prefillFor([packLine({ sku: "X" })], { schemaVersion: 1, aggregates: {}, events: [] }).hint).toBeNull();
  });
});
