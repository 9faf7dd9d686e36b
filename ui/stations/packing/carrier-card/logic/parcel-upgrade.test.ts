import { describe, expect, it } from "vitest";
import type { Carton } from "../../logic/cartons.js";
import { needsKleinpaketUpgrade, paketReason, showsPaketReason, usesFlatBagDims, type DimsState } from "./parcel-upgrade.js";

const BAG: Carton = { id: "bag", name: "Versandtasche", lengthMm: 350, widthMm: 260, heightMm: 10, isEnvelope: true } as Carton;
const BOX: Carton = { id: "box", name: "Karton S", lengthMm: 350, widthMm: 260, heightMm: 10 } as Carton;
const dims = (lengthMm: number, widthMm: number, heightMm: number) => ({ lengthMm, widthMm, heightMm });
const bagFlat: DimsState = { dimsMm: dims(350, 260, 10), carton: BAG, editedByHand: false };
const typedSame: DimsState = { ...bagFlat, carton: null, editedByHand: true };
const none: DimsState = { dimsMm: null, carton: null, editedByHand: false };

describe("usesFlatBagDims", () => {
  it.each([
    ["the bag's unchanged preset size", bagFlat, true],
    ["the same values typed by hand are a measurement", { ...bagFlat, editedByHand: true }, false],
    ["a carton that is no bag", { ...bagFlat, carton: BOX }, false],
    ["other dimensions than the preset", { ...bagFlat, dimsMm: dims(350, 260, 40) }, false],
    ["no dimensions", { ...bagFlat, dimsMm: null }, false],
  ])("%s → %s", (_case, state, expected) => {
    expect(usesFlatBagDims(state)).toBe(expected);
  });
});

describe("the Kleinpaket upgrade", () => {
  it.each([
    ["1 001 g", "V62KP", 1001, none, true],
    ["1 000 g stays", "V62KP", 1000, none, false],
    ["a bag preset 350 × 260 unchanged is not too big", "V62KP", 300, bagFlat, false],
    ["the same values typed by hand are", "V62KP", 300, typedSame, true],
    ["353 × 250 × 80 is still a Kleinpaket", "V62KP", 300, { ...none, dimsMm: dims(353, 250, 80) }, false],
    ["81 mm high is not", "V62KP", 300, { ...none, dimsMm: dims(300, 200, 81) }, true],
    ["another DHL product is left alone", "V62WP", 5000, none, false],
    ["no weight yet", "V62KP", null, none, false],
  ] as const)("%s", (_case, service, weightG, state, expected) => {
    expect(needsKleinpaketUpgrade("dhl", service, weightG, state)).toBe(expected);
  });

  it("applies only to DHL", () => {
    expect(needsKleinpaketUpgrade("gls", "V62KP", 5000, none)).toBe(false);
  });
});

describe("paketReason", () => {
  it.each([
    [1200, typedSame, "Übergewicht und Übermaß"],
    [1200, bagFlat, "Übergewicht (über 1 kg)"],
    [400, typedSame, "Übermaß (über Kleinpaket-Maß)"],
    [400, bagFlat, "manuelle Wahl"],
    [null, none, "manuelle Wahl"],
  ] as const)("%s g → %s", (weightG, state, expected) => {
    expect(paketReason(weightG, state)).toBe(expected);
  });

  it.each([
    ["DHL Paket after a soft format", "dhl", "V01PAK", true, true],
    ["still a soft format", "dhl", "V62WP", true, false],
    ["never a soft format before", "dhl", "V01PAK", false, false],
    ["another carrier", "gls", "PARCEL", true, false],
  ] as const)("the reason line: %s", (_case, code, service, came, expected) => {
    expect(showsPaketReason(code, service, came)).toBe(expected);
  });
});
