import { describe, expect, test } from "vitest";
import { acceptsArticleScan, decideArticleScan, type ScanDecision } from "./pack-scan.js";
import { PRODUCT_P, VARIANT_A, VARIANT_B, packLine } from "./pack-lines.fixture.js";
import type { PackLine } from "./pack-lines.js";

function scanTimes(lines: PackLine[], code: string, times: number): ScanDecision[] {
  const decisions: ScanDecision[] = [];
  let current = lines;
  for (let i = 0; i < times; i += 1) {
    const decision = decideArticleScan(current, code, { variantId: VARIANT_A });
    decisions.push(decision);
    if (decision.kind === "packen") current = decision.lines;
  }
  return decisions;
}

describe("decideArticleScan", () => {
  const tasse = packLine({ sku: "TASSE", title: "Tasse blau", variant_id: VARIANT_A }, { want: 2 });
  const teller = packLine({ sku: "TELLER", title: "Teller", variant_id: VARIANT_B });

  test("a line of quantity 2 scanned twice, then a third time", () => {
    const [first, second, third] = scanTimes([tasse, teller], "TASSE", 3);
    expect(first).toMatchObject({ kind: "packen", lineIndex: 0, toast: "✓ Gepackt: Tasse blau (1/2) · noch 2 offen", complete: false });
    expect(second).toMatchObject({ kind: "packen", toast: "✓ Gepackt: Tasse blau (2/2) · noch 1 offen" });
    expect(third).toEqual({
      kind: "vollstaendig",
      mismatch: "over-qty",
      tone: "warning",
      banner: "✓ Position bereits vollständig: „Tasse blau“ ist komplett gepackt.",
    });
  });

  test("the last unit says so and completes the order; the input lines stay untouched", () => {
    const decision = decideArticleScan([tasse], "TASSE", { variantId: VARIANT_A });
    const last = decision.kind === "packen" ? decideArticleScan(decision.lines, "TASSE", { variantId: VARIANT_A }) : decision;
    expect(last).toMatchObject({ kind: "packen", toast: "✓ Gepackt: Tasse blau (2/2) — alle Positionen gepackt!", complete: true });
    expect(tasse.packed).toBe(0);
  });

  test.each([
    ["a foreign code", "XYZ", null, "fremd", "✗ Falscher Artikel: kein Code „XYZ“ in diesem Auftrag."],
    [
      "the SKU of a line linked to another variant",
      "TELLER",
      "3a9e1f20-7c44-4b8e-9d21-0f6a5b4c3d03",
      "fremd",
      "✗ Falscher Artikel: kein Code „TELLER“ in diesem Auftrag.",
    ],
    ["an unselected line", " TASSE ", VARIANT_A, "nicht-gewaehlt", "✗ „TASSE“ ist nicht ausgewählt (bereits versendet?) — erst anhaken."],
  ])("%s", (_name, code, variantId, kind, banner) => {
    const lines = [{ ...tasse, selected: false }, teller];
    expect(decideArticleScan(lines, code, { variantId })).toEqual({ kind, mismatch: "wrong-item", tone: "error", banner });
  });

  test("a component that accepts any variant remembers each scanned variant once", () => {
    const component = packLine({ title: "Socke" }, { want: 3, _componentProductId: PRODUCT_P });
    let lines: PackLine[] = [component];
    for (const [variantId, sku] of [
      [VARIANT_A, "S-RED"],
      [VARIANT_A, "S-RED"],
      [VARIANT_B, "S-BLUE"],
    ]) {
      const decision = decideArticleScan(lines, sku, { variantId, productId: PRODUCT_P, sku });
      if (decision.kind !== "packen") throw new Error(decision.kind);
      lines = decision.lines;
    }
    expect(lines[0].packed).toBe(3);
    expect(lines[0]._scannedVariants).toEqual([
      { variantId: VARIANT_A, sku: "S-RED" },
      { variantId: VARIANT_B, sku: "S-BLUE" },
    ]);
  });
});

test.each([
  [{}, true],
  [{ view: "cart" }, false],
  [{ readOnly: true }, false],
  [{ busy: true }, false],
  [{ labelPending: true }, false],
  [{ hasLabel: true }, false],
])("scan gate %j → %s", (change, accepted) => {
  expect(acceptsArticleScan({ view: "pack", readOnly: false, busy: false, labelPending: false, hasLabel: false, ...change })).toBe(accepted);
});
