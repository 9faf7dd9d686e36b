import { describe, expect, test } from "vitest";
import type { CartRow, PickTaskRecord } from "../../carts/logic/cart-records.js";
import { bindingLabel, resetWarnText, sortCartsForOverview, waveCellText, type CartBindings } from "./cart-overview.js";

const cart = (label: string | null, status: string, barcode: string | null = null): CartRow => ({
  id: `id-${label ?? barcode}`,
  warehouse_id: "w1",
  barcode,
  label,
  operational_status: status,
  type_name: null,
});

const task = (change: Partial<PickTaskRecord> = {}): PickTaskRecord => ({
  id: "task0001-aaaa",
  status: "completed",
  taskType: "wave_consolidation",
  waveId: "wave0001-bbbb",
  metadata: { source_order_ids: ["o1", "o2"] },
  completedAt: null,
  createdAt: null,
  lines: [],
  ...change,
});

describe("sortCartsForOverview", () => {
  test.each([
    ["the cart in use first, then natural order", [cart("2", "free"), cart("10", "assigned"), cart("1", "free")], ["10", "1", "2"]],
    ["each group in natural order", [cart("12", "at_station"), cart("9", "in_transit"), cart("3", "free"), cart("1", "assigned")], ["1", "9", "12", "3"]],
    ["the barcode stands in for a missing label", [cart(null, "free", "PU-010"), cart(null, "free", "PU-9"), cart("5", "free")], ["5", "PU-9", "PU-010"]],
  ])("%s", (_, carts, expected) => {
    expect(sortCartsForOverview(carts).map((c) => c.label ?? c.barcode)).toEqual(expected);
  });
});

test.each([
  [task(), "Welle wave0001 · 2 Auftr. · fertig gepickt"],
  [task({ waveId: null, metadata: {}, status: "picking" }), "Welle task0001 · wird gepickt"],
  [task({ status: "", metadata: { source_order_ids: ["o1"] } }), "Welle wave0001 · 1 Auftr."],
  [task({ status: "paused" }), "Welle wave0001 · 2 Auftr. · paused"],
])("bindingLabel → %s", (input, expected) => {
  expect(bindingLabel(input)).toBe(expected as string);
});

describe("waveCellText", () => {
  const bindings: CartBindings = {
    tasks: new Map([
      ["id-4", task()],
      ["id-5", null],
    ]),
    unreadable: new Set(["id-6"]),
  };
  test.each([
    [cart("4", "assigned"), "Welle wave0001 · 2 Auftr. · fertig gepickt"],
    [cart("5", "at_station"), "keine offene Welle"],
    [cart("6", "assigned"), "?"],
    [cart("3", "free"), "—"],
  ])("%o → %s", (row, expected) => {
    expect(waveCellText(row, bindings)).toBe(expected);
  });
});

describe("resetWarnText", () => {
  test.each([
    [task(), false, "Wellen-Bindung unbekannt (Prüfung fehlgeschlagen). Nur freigeben, wenn sicher niemand mehr mit dem Wagen arbeitet."],
    [null, true, "Wagen wirklich auf „frei“ zurücksetzen? Nur tun, wenn niemand mehr damit arbeitet."],
    [
      task({ status: "claimed" }),
      true,
      "Achtung: Welle wave0001 · 2 Auftr. · übernommen — die Welle ist noch aktiv. Freigeben trennt den Wagen von der Welle; wer gerade pickt, verliert ihn. Nur fortfahren, wenn wirklich niemand mehr damit arbeitet.",
    ],
    [task({ status: "picking" }), true, expect.stringMatching(/^Achtung: Welle wave0001 · 2 Auftr\. · wird gepickt — die Welle ist noch aktiv\./)],
    [
      task({ status: "cancelled" }),
      true,
      "Welle wave0001 · 2 Auftr. · abgebrochen hängt noch an diesem Wagen. Nicht gepackte Aufträge bleiben UNSHIPPED und sind danach nur noch über „Offene Aufträge“ packbar.",
    ],
  ])("%o, known %s", (bound, known, expected) => {
    expect(resetWarnText(bound, known)).toEqual(expected);
  });
});
