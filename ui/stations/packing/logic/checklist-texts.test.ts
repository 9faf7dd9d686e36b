import { expect, test } from "vitest";
import { eanLineText, lineBadges, nextExpectedText, progressText, quantityText } from "./checklist-texts.js";
import { PRODUCT_P, packLine } from "./pack-lines.fixture.js";

test("progress names earlier shipments; the next expected code is SKU, else barcode, else title", () => {
  const lines = [
    packLine({ sku: "A" }, { want: 2, packed: 2, shipped: 1 }),
    packLine({ barcode: "4001", title: "Becher" }),
    packLine({ title: "Karte" }, { _scannable: false, want: 0, selected: false }),
  ];
  expect(progressText(lines)).toBe("Fortschritt 2/3 (67%) · 1 bereits versendet");
  expect(nextExpectedText(lines)).toBe("Als Nächstes erwartet: 4001");
  expect(nextExpectedText([packLine({ title: "Becher" })])).toBe("Als Nächstes erwartet: Becher");
  expect(nextExpectedText(lines.slice(0, 1))).toBe("Als Nächstes erwartet: nichts mehr");
  expect(quantityText(lines[0])).toBe("2/2");
  expect(quantityText(lines[2])).toBe("—");
});

test.each([
  ["", [], "EAN -"],
  ["4001", ["4001", "4002"], "EAN 4001, 4002"],
  ["1", ["2", "3", "4", "5", "6", "7", "8"], "EAN 1, 2, 3, 4, 5, 6 +2"],
])("EAN line of %s and %j", (primary, barcodes, text) => {
  expect(eanLineText(primary, barcodes)).toBe(text);
});

test("badges", () => {
  expect(lineBadges(packLine({}, { isSetParent: true }))).toEqual(["Set"]);
  expect(lineBadges(packLine({}, { _componentProductId: PRODUCT_P }))).toEqual(["beliebige Variante"]);
  expect(lineBadges(packLine({}, { _scannable: false }))).toEqual(["nicht scannbar"]);
  expect(lineBadges(packLine({}, { shipped: 2, selected: false }))).toEqual(["✓ 2 versendet"]);
});
