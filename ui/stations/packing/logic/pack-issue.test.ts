import { describe, expect, test } from "vitest";
import { buildPackExceptionIssue, reportResultToast } from "./pack-issue.js";

const order = { id: "0a1b2c3d-4e5f-6789", order_number: "#1001" };

describe("buildPackExceptionIssue", () => {
  test.each([
    ["wrong-item", "FALSCHES_PRODUKT", "Falsches Produkt am Packtisch — Auftrag #1001"],
    ["over-qty", "SONSTIGES", "Überzählige Menge am Packtisch — Auftrag #1001"],
    ["short", "FEHLT", "Position fehlt am Packtisch — Auftrag #1001"],
    ["override", "SONSTIGES", "Problem am Packtisch — Auftrag #1001"],
  ])("%s → %s", (kind, category, title) => {
    expect(buildPackExceptionIssue({ order, kind })).toEqual({
      orderId: order.id,
      category,
      severity: "MEDIUM",
      title,
      description: "Packtisch-Abweichung bei Auftrag #1001 (0a1b2c3d-4e5f-6789).",
    });
  });

  test("code and trimmed note follow in the description; the number falls back to the id; the title is cut", () => {
    const issue = buildPackExceptionIssue({
      order: { id: order.id, order_number: "x".repeat(250) },
      kind: "short",
      severity: "HIGH",
      code: " 4001 ",
      note: "  Karton leer ",
    });
    expect(issue?.title).toHaveLength(200);
    expect(issue?.severity).toBe("HIGH");
    expect(buildPackExceptionIssue({ order: { id: order.id }, kind: "short", code: "4001", note: "Karton leer" })?.description).toBe(
      "Packtisch-Abweichung bei Auftrag 0a1b2c3d (0a1b2c3d-4e5f-6789). Gescannt/Betroffen: 4001. Karton leer",
    );
  });

  test("no order id, no body", () => {
    expect(buildPackExceptionIssue({ order: { id: " " }, kind: "short" })).toBeNull();
  });
});

test.each([
  [{ attached: 0, missing: 0 }, "Problem gemeldet"],
  [{ attached: 2, missing: 0 }, "Problem gemeldet mit 2 Foto(s)"],
  [{ attached: 1, missing: 1 }, "Problem gemeldet — 1 Foto(s) nicht angehängt; bitte im Fall unter „Probleme“ nachreichen."],
])("result toast %j", (tally, text) => {
  expect(reportResultToast(tally)).toBe(text);
});
