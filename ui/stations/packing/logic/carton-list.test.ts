import { expect, test } from "vitest";
import { DEFAULT_CARTON_FILTER, emptyCartonListText, type CartonFilter, filterCartons, typeChips } from "./carton-list.js";
import { normalizeCarton, type Carton } from "./cartons.js";

const list = [
  { id: "l", name: "Karton L", lengthMm: 400, widthMm: 300, heightMm: 250, tareG: 400 },
  { id: "s", name: "karton S", code: "KS", lengthMm: 200, widthMm: 150, heightMm: 100, stock: 5 },
  { id: "b", name: "Ärmelbeutel", lengthMm: 350, widthMm: 250, heightMm: 30, type: "beutel", tareG: 20, stock: 0 },
  { id: "x", name: "Alt", lengthMm: 100, widthMm: 100, heightMm: 100, active: false },
].map((raw) => normalizeCarton(raw) as Carton);

test.each<[string, Partial<CartonFilter>, string[]]>([
  ["by volume, active only", {}, ["b", "s", "l"]],
  ["by German name", { sort: "name" }, ["b", "l", "s"]],
  ["by tare, missing last", { sort: "tare" }, ["b", "l", "s"]],
  ["by stock, missing last", { sort: "stock" }, ["b", "s", "l"]],
  ["with inactive ones", { activeOnly: false }, ["x", "b", "s", "l"]],
  ["search over code", { search: "ks" }, ["s"]],
  ["type chip", { type: "beutel" }, ["b"]],
])("%s", (_name, change, ids) => {
  expect(filterCartons(list, { ...DEFAULT_CARTON_FILTER, ...change }).map((carton) => carton.id)).toEqual(ids);
});

test("type chips count before the type filter and hide empty types unless chosen", () => {
  expect(typeChips(list, DEFAULT_CARTON_FILTER).map((chip) => [chip.label, chip.count])).toEqual([
    ["Alle", 3],
    ["Karton", 2],
    ["Versandbeutel", 1],
  ]);
  expect(typeChips(list, { ...DEFAULT_CARTON_FILTER, type: "huelse" }).map((chip) => chip.label)).toContain("Versandhülse");
  expect(emptyCartonListText(list)).toContain("Kein Packmittel passt zum Filter");
  expect(emptyCartonListText([])).toBe("Keine Packmittel — oben eines anlegen.");
});
