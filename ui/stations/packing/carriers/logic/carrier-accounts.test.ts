import { describe, expect, it } from "vitest";
import { normalizeCredentials, readCarrierAccounts } from "./carrier-accounts.js";

describe("carrier accounts", () => {
  it("reads the list tolerantly: either spelling of the code, lower-cased; entries without id or code dropped", () => {
    const answer = {
      success: true,
      data: [
        { id: "c1", carrierCode: " GLS ", title: "GLS Hamburg", isActive: true },
        { id: 7, carrier_code: "pakajo", title: null },
        { id: "c3", carrierCode: "ups", title: "UPS", isActive: false },
        { id: "", carrierCode: "dpd" },
        { id: "c5" },
        "junk",
      ],
    };
    expect(readCarrierAccounts(answer)).toEqual([
      { id: "c1", carrierCode: "gls", title: "GLS Hamburg", isActive: true },
      { id: "7", carrierCode: "pakajo", title: "", isActive: true },
      { id: "c3", carrierCode: "ups", title: "UPS", isActive: false },
    ]);
    expect(readCarrierAccounts({ success: true, data: { items: [] } })).toEqual([]);
  });

  it.each([
    [
      "inactive dropped, synthetic DHL first",
      [
        { id: "c1", carrierCode: "gls", title: "GLS", isActive: true },
        { id: "c3", carrierCode: "ups", title: "UPS", isActive: false },
      ],
      ["dhl", "c1"],
    ],
    ["no accounts: only DHL", [], ["dhl"]],
    [
      "a real DHL account replaces the synthetic one, wherever it is",
      [
        { id: "c1", carrierCode: "gls", title: "GLS", isActive: true },
        { id: "d1", carrierCode: "dhl", title: "DHL Vertrag", isActive: true },
      ],
      ["c1", "d1"],
    ],
    ["an inactive DHL account does not count", [{ id: "d1", carrierCode: "dhl", title: "", isActive: false }], ["dhl"]],
  ])("normalizeCredentials: %s", (_case, accounts, ids) => {
    const list = normalizeCredentials(accounts);
    expect(list.map((credential) => credential.id)).toEqual(ids);
    expect(list.every((credential) => !("isActive" in credential))).toBe(true);
  });

  it("the synthetic account is a fresh object each time", () => {
    const [first] = normalizeCredentials([]);
    first.title = "changed";
    expect(normalizeCredentials([])[0]).toEqual({ id: "dhl", carrierCode: "dhl", title: "" });
  });
});
