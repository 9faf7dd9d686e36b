import { describe, expect, test } from "vitest";
import {
  CARTON_PRESETS,
  CARTON_STORE_KEY,
  cartonType,
  deleteCartonPreset,
  loadCartonPresets,
  normalizeCarton,
  saveCartonPresets,
  shippableWith,
  upsertCartonPreset,
  type TextStore,
} from "./cartons.js";
import { cartonPreview, cartonSaveProblem } from "./carton-editor.js";
import { fromServerRow, mergeLocalExtras, readPackmittelAnswer, toServerRow } from "./cartons-sync.js";

function memoryStore(initial: Record<string, string> = {}): TextStore & { data: Record<string, string> } {
  const data = { ...initial };
  return { data, get: (key) => data[key] ?? null, set: (key, value) => ((data[key] = value), true) };
}

describe("normalizeCarton", () => {
  test.each([
    [
      "an old preset stays byte-identical",
      { id: "k1", name: "K1", lengthMm: 200, widthMm: 150, heightMm: 100, isEnvelope: false },
      { id: "k1", name: "K1", lengthMm: 200, widthMm: 150, heightMm: 100, isEnvelope: false },
    ],
    [
      "id from the dimensions, name from the id, sides rounded down",
      { name: " ", lengthMm: "300.9", widthMm: 200, heightMm: 150 },
      { id: "300x200x150", name: "300x200x150", lengthMm: 300, widthMm: 200, heightMm: 150, isEnvelope: false },
    ],
    [
      "a tasche is a bag; extras only when maintained",
      {
        id: "t",
        name: "Tasche",
        lengthMm: 250,
        widthMm: 180,
        heightMm: 20,
        type: "tasche",
        code: " PT-A4-XL ",
        tareG: 12,
        maxLoadG: 0,
        stock: 0,
        isDefault: false,
        active: false,
      },
      {
        id: "t",
        name: "Tasche",
        lengthMm: 250,
        widthMm: 180,
        heightMm: 20,
        isEnvelope: true,
        type: "tasche",
        code: "PT-A4-",
        tareG: 12,
        stock: 0,
        active: false,
      },
    ],
    ["width abc is dropped", { id: "x", lengthMm: 200, widthMm: "abc", heightMm: 100 }, null],
    ["a zero side is dropped", { id: "x", lengthMm: 200, widthMm: 0.5, heightMm: 100 }, null],
  ])("%s", (_name, raw, carton) => {
    const normalized = normalizeCarton(raw);
    expect(normalized).toEqual(carton);
    if (carton) expect(JSON.stringify(normalized)).toBe(JSON.stringify(carton));
  });

  test("a material without type counts by its bag flag", () => {
    expect(cartonType(CARTON_PRESETS[3])).toBe("beutel");
    expect(cartonType(CARTON_PRESETS[0])).toBe("karton");
  });
});

describe("shippableWith", () => {
  test.each([
    [
      "Karton L",
      { lengthMm: 400, widthMm: 300, heightMm: 250 },
      [
        ["dhl-paket", 31500],
        ["gls", 40000],
      ],
    ],
    [
      "Karton L with load limit 20 kg",
      { lengthMm: 400, widthMm: 300, heightMm: 250, maxLoadG: 20000 },
      [
        ["dhl-paket", 20000],
        ["gls", 20000],
      ],
    ],
    [
      "a flat bag in any orientation fits the Kleinpaket",
      { lengthMm: 80, widthMm: 353, heightMm: 250 },
      [
        ["dhl-kleinpaket", 1000],
        ["dhl-paket", 31500],
        ["gls", 40000],
      ],
    ],
    [
      "a heavy crate's tare reaches the Kleinpaket limit",
      { lengthMm: 300, widthMm: 200, heightMm: 50, tareG: 1000 },
      [
        ["dhl-paket", 31500],
        ["gls", 40000],
      ],
    ],
    ["a long tube over the girth of GLS and the sides of DHL", { lengthMm: 1900, widthMm: 300, heightMm: 300 }, []],
  ])("%s", (_name, raw, products) => {
    expect(shippableWith({ id: "x", ...raw }).map((product) => [product.id, product.maxWeightG])).toEqual(products);
  });
});

describe("stored list", () => {
  test.each([
    ["nothing stored", undefined],
    ["not JSON", "{"],
    ["not a list", '{"id":"a"}'],
    ["only invalid entries", JSON.stringify([{ id: "x", lengthMm: 1, widthMm: "abc", heightMm: 1 }])],
  ])("%s gives the four defaults", (_name, stored) => {
    const store = memoryStore(stored === undefined ? {} : { [CARTON_STORE_KEY]: stored });
    expect(loadCartonPresets(store).map((carton) => carton.id)).toEqual(["karton-s", "karton-m", "karton-l", "polybeutel"]);
  });

  test("saving drops invalid entries; upsert replaces by id, a new standard clears the old one; delete by trimmed id", () => {
    const store = memoryStore();
    saveCartonPresets(store, [...CARTON_PRESETS, { id: "bad", lengthMm: 0, widthMm: 1, heightMm: 1 }]);
    let list = loadCartonPresets(store);
    expect(list).toHaveLength(4);
    list = upsertCartonPreset(list, { ...list[0], isDefault: true });
    list = upsertCartonPreset(list, { id: "karton-m", name: "Karton M neu", lengthMm: 310, widthMm: 210, heightMm: 160, isDefault: true });
    list = upsertCartonPreset(list, { name: "Neu", lengthMm: 100, widthMm: 100, heightMm: 100 });
    expect(upsertCartonPreset(list, { id: "bad" })).toEqual(list);
    expect(list.map((carton) => [carton.id, carton.isDefault ?? false])).toEqual([
      ["karton-s", false],
      ["karton-m", true],
      ["karton-l", false],
      ["polybeutel", false],
      ["100x100x100", false],
    ]);
    expect(deleteCartonPreset(list, " karton-l ").map((carton) => carton.id)).not.toContain("karton-l");
  });

  test("a store that throws loses the write, never the caller", () => {
    const broken: TextStore = {
      get: () => null,
      set: () => {
        throw new Error("quota");
      },
    };
    expect(() => saveCartonPresets(broken, CARTON_PRESETS)).not.toThrow();
  });
});

describe("editor", () => {
  test.each([
    [{ name: " ", lengthMm: 1, widthMm: 1, heightMm: 1 }, "Bitte eine Bezeichnung angeben."],
    [{ name: "K", lengthMm: 1, widthMm: 0, heightMm: 1 }, "Bitte gültige Innenmaße (L/B/H in mm, größer 0) angeben."],
    [{ name: "K", lengthMm: 1, widthMm: 1, heightMm: 1 }, null],
  ])("save problem of %j", (raw, problem) => {
    expect(cartonSaveProblem(raw)).toBe(problem);
  });

  test("preview", () => {
    expect(cartonPreview({ lengthMm: 400, widthMm: 300, heightMm: 250, maxLoadG: 20000 })).toEqual({
      measures: "Gurtmaß 150 cm · Volumen 30,0 l",
      badges: ["DHL Paket · bis 20,0 kg", "GLS Paket · bis 20,0 kg"],
      noProduct: null,
      envelopeHint: null,
    });
    expect(cartonPreview({ lengthMm: 350, widthMm: 250, heightMm: 30, type: "beutel" }).envelopeHint).toBe(
      "Beutel und Tasche laufen bei DHL über die Warenpost-Strecke.",
    );
    expect(cartonPreview({ lengthMm: 3000, widthMm: 10, heightMm: 10 }).noProduct).toBe("Mit keinem hinterlegten Produkt versandfähig");
    expect(cartonPreview({ lengthMm: 1 }).measures).toBe("Bitte alle drei Innenmaße in Millimeter angeben.");
  });
});

describe("server sync", () => {
  const local = normalizeCarton({ id: "m", name: "M", lengthMm: 300, widthMm: 200, heightMm: 150, type: "karton", tareG: 180, stock: 12 })!;

  test("a round trip keeps every maintained field", () => {
    expect(toServerRow(local)).toEqual({
      external_id: "m",
      name: "M",
      length_mm: 300,
      width_mm: 200,
      height_mm: 150,
      is_envelope: false,
      type: "karton",
      tare_g: 180,
      stock: 12,
    });
    expect(fromServerRow(toServerRow(local))).toEqual(local);
  });

  test("merge: name and dimensions from the server, extras it drops from the local entry of the same id", () => {
    const downloaded = [
      fromServerRow({ external_id: "m", name: "M2", length_mm: 310, width_mm: 200, height_mm: 150, is_envelope: false, stock: 3 })!,
      fromServerRow({ external_id: "n", name: "N", length_mm: 1, width_mm: 1, height_mm: 1 })!,
    ];
    expect(mergeLocalExtras(downloaded, [local])).toEqual([{ ...local, name: "M2", lengthMm: 310, stock: 3 }, downloaded[1]]);
  });

  test.each([
    [{ success: true, data: { items: [] } }, []],
    [{ success: true, data: {} }, "Invalid server response"],
    [null, "Invalid server response"],
  ])("GET answer %j", (answer, expected) => {
    if (typeof expected === "string") expect(() => readPackmittelAnswer(answer)).toThrow(expected);
    else expect(readPackmittelAnswer(answer)).toEqual(expected);
  });
});
