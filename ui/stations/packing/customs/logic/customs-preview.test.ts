import { describe, expect, test } from "vitest";
import { customsPreviewProblem, customsPreviewResult, PREVIEW_TEXTS } from "./customs-preview.js";

describe("customsPreviewProblem", () => {
  test.each([
    [{ carrier_code: "dhl", shipping_product_id: 7, weight_kg: 1 }, PREVIEW_TEXTS.onlyPakajo],
    [{ carrier_code: "pakajo", weight_kg: 1 }, PREVIEW_TEXTS.tariffFirst],
    [{ carrier_code: "pakajo", shipping_product_id: 0, weight_kg: 1 }, PREVIEW_TEXTS.tariffFirst],
    [{ carrier_code: "pakajo", shipping_product_id: 7 }, PREVIEW_TEXTS.weighFirst],
    [{ carrier_code: "pakajo", shipping_product_id: 7, weight_kg: 0 }, PREVIEW_TEXTS.weighFirst],
    [{ carrier_code: "Pakajo", shipping_product_id: 7, weight_kg: 0.4 }, null],
  ])("%o → %s", (body, problem) => {
    expect(customsPreviewProblem(body)).toBe(problem);
  });
});

describe("customsPreviewResult", () => {
  test.each([
    ["ok in the customs part", { data: { customs: { ok: true, issues: [] } } }, true, [PREVIEW_TEXTS.complete]],
    ["ok as the value itself", { ok: true }, true, [PREVIEW_TEXTS.complete]],
    ["no boolean ok", { data: { customs: { ok: "yes" } } }, false, [PREVIEW_TEXTS.unusable]],
    ["nothing", null, false, [PREVIEW_TEXTS.unusable]],
    ["not ok without findings", { ok: false }, false, [PREVIEW_TEXTS.stopped]],
    [
      "a rejection's findings: all three parts, message else code else Befund, the fix only with one",
      {
        ok: false,
        issues: [
          { code: "TARIFF_MISSING", sku: "OM3-90", message: "Tarifcode fehlt", fix: "Im Artikelstamm nachtragen" },
          { code: "WEIGHT_MISSING", sku: "LL-RT" },
          { fix: "prüfen" },
        ],
      },
      false,
      ["OM3-90: Tarifcode fehlt — Im Artikelstamm nachtragen", "LL-RT: WEIGHT_MISSING", "Befund — prüfen"],
    ],
    ["ok but with findings is not ok", { ok: true, issues: [{ message: "Hinweis" }] }, false, ["Hinweis"]],
  ])("%s", (_name, answer, ok, lines) => {
    expect(customsPreviewResult(answer)).toEqual({ ok, lines });
  });
});
