import { describe, expect, it } from "vitest";
import { addressProblems } from "./address-problems.js";

const valid = { first_name: "Erika", last_name: "Muster", address1: "Hauptstraße 5", zip: "10115", city: "Berlin", country_code: "DE" };
const x = (n: number) => "x".repeat(n);

describe("addressProblems", () => {
  it.each([
    ["a valid address", valid, null, []],
    ["a country written out counts as filled", { ...valid, country_code: "", country: "Deutschland" }, "dhl", []],
    ["an unknown country for a carrier without limits", { ...valid, country_code: "", country: "Narnia" }, "pakajo", [["country_code", ["pakajo"]]]],
    ["a 45-character street only GLS refuses", { ...valid, address1: `${x(40)} 12345` }, null, [["address1", ["gls"]]]],
    [
      "a 51-character street both refuse, each in its words",
      { ...valid, address1: `${x(51)} 5` },
      null,
      [
        ["address1", ["dhl"]],
        ["address1", ["gls"]],
      ],
    ],
    ["a missing postcode named once for both", { ...valid, zip: "" }, null, [["zip", ["dhl", "gls"]]]],
    ["a locker without Postnummer for DHL", { ...valid, address1: "Packstation 123" }, "DHL", [["postnummer", ["dhl"]]]],
  ])("%s", (_case, address, carrier, expected) => {
    expect(addressProblems({ shipping_address: JSON.stringify(address) }, carrier).map((p) => [p.field, p.carriers])).toEqual(expected);
  });

  it("words the problems as the carriers' limits", () => {
    expect(addressProblems({ shipping_address: { ...valid, city: x(45) } }, "gls")[0].message).toBe("Ort darf für GLS höchstens 40 Zeichen haben (ist 45).");
  });
});
