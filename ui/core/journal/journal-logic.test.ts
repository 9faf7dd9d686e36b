import { describe, expect, it } from "vitest";
import { emptyJournalText, groupJournal, mayReverse, movementLabel, onlyMine, reversalQuestion, routeText, signedDelta } from "./journal-logic.js";
import { ADMIN, JOURNAL, PACKER } from "./journal.fixture.js";

describe("groupJournal", () => {
  const groups = groupJournal(JOURNAL);
  const byKey = Object.fromEntries(groups.map((g) => [g.key, g]));

  it("forms one group per document in the order of their first movement; loose movements stand alone", () => {
    expect(groups.map((g) => g.key)).toEqual(["doc:d9", "doc:d1", "mov:m4", "doc:d2", "doc:d3", "doc:d4"]);
    expect(byKey["doc:d1"].lines).toEqual([
      { sku: "KS-01", title: "Kratzbaum", delta: "+3", route: "A-01 → B-02", lot: "" },
      { sku: "KS-02", title: "Napf", delta: "+1", route: "A-01 → B-02", lot: "L7" },
      { sku: "KS-03", title: "", delta: "+2", route: "A-01", lot: "" },
    ]);
  });

  it("takes the header from the first movement", () => {
    expect(byKey["doc:d1"]).toMatchObject({
      documentId: "d1",
      documentNumber: "UM-1",
      label: "Umlagerung",
      actorUserId: PACKER,
      actorName: "Jonas",
      orderNumber: "#1001",
      status: "POSTED",
    });
    expect(byKey["mov:m4"]).toMatchObject({ documentId: null, documentNumber: "", label: "stock correction", reversible: false });
  });

  it.each([
    ["doc:d2", { alreadyReversed: true, isReversal: false, reversible: false }],
    ["doc:d9", { alreadyReversed: false, isReversal: true, reversalOf: "d2", reversible: false }],
    ["doc:d1", { alreadyReversed: false, isReversal: false, reversible: true }],
    ["doc:d3", { reversible: false }], // draft
    ["doc:d4", { reversible: true }], // "posted" in lower case
  ])("%s reversal marks", (key, expected) => {
    expect(byKey[key]).toMatchObject(expected);
  });

  it("copes with no answer", () => {
    expect(groupJournal(undefined)).toEqual([]);
    expect(groupJournal([null, {}])).toEqual([]);
  });
});

describe("movementLabel", () => {
  it.each([
    [{ documentType: "GOODS_RECEIPT", movementType: "TRANSFER" }, "Wareneingang"],
    [{ movementType: "goods_issue" }, "Warenausgang"],
    [{ documentType: "", movementType: "TRANSFER" }, "Umlagerung"],
    [{ movementType: "ADJUSTMENT" }, "Korrektur"],
    [{ movementType: "STOCKTAKE" }, "Zählung"],
    [{ movementType: "RETURN_RECEIPT" }, "Retoure"],
    [{ movementType: "PUTAWAY" }, "Einlagerung"],
    [{ movementType: "STOCK_CORRECTION" }, "stock correction"],
    [{}, "Buchung"],
  ])("%o → %s", (entry, label) => {
    expect(movementLabel(entry)).toBe(label);
  });
});

describe("routeText", () => {
  it.each([
    [{ fromBinCode: "A-01", toBinCode: "B-02" }, "A-01 → B-02"],
    [{ fromBinCode: "A-01", toBinCode: "A-01" }, "A-01"],
    [{ toBinCode: "B-02" }, "B-02"],
    [{ fromBinCode: "A-01", toBinCode: "" }, "A-01"],
    [{}, ""],
  ])("%o → %j", (entry, route) => {
    expect(routeText(entry)).toBe(route);
  });
});

describe("signedDelta", () => {
  it.each([
    [5, "+5"],
    [-2, "-2"],
    [0, "0"],
    [null, "0"],
    [1.5, "+1.5"],
  ])("%s → %s", (delta, shown) => {
    expect(signedDelta(delta)).toBe(shown);
  });
});

describe("permissions and filter", () => {
  it.each([
    ["owner", true],
    ["ADMIN", true],
    ["member", false],
    ["shop_user", false],
    ["", false],
    [undefined, false],
  ])("role %s may reverse: %s", (role, expected) => {
    expect(mayReverse(role)).toBe(expected);
  });

  it("keeps the user's own groups, or all without a user", () => {
    const groups = groupJournal(JOURNAL);
    expect(onlyMine(groups, ADMIN).map((g) => g.key)).toEqual(["doc:d9", "doc:d2"]);
    expect(onlyMine(groups, "")).toHaveLength(groups.length);
  });

  it("texts for the reversal question and an empty list", () => {
    const [, transfer, , receipt] = groupJournal(JOURNAL);
    expect(reversalQuestion(transfer)).toBe("Umlagerung UM-1 — 3 Positionen");
    expect(reversalQuestion(receipt)).toBe("Wareneingang WE-1 — 1 Position");
    expect(emptyJournalText(20, true)).toBe("Keine eigenen Buchungen im Ausschnitt — „Nur meine“ abwählen.");
    expect(emptyJournalText(0, true)).toBe("Noch keine Buchungen.");
    expect(emptyJournalText(0, false)).toBe("Noch keine Buchungen.");
  });
});
