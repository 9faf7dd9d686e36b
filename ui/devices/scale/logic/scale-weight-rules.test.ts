import { describe, expect, it } from "vitest";
import {
  applyManualInput,
  applyScaleFrame,
  canTakeScaleValue,
  initWeight,
  takeScaleValue,
  type WeightOpening,
  type WeightState,
} from "./scale-weight-rules.js";

describe("initWeight", () => {
  it.each<[string, WeightOpening, Partial<WeightState>]>([
    ["learned weight first", { learnedG: 850, learnedCount: 3, seedG: 700 }, { valueG: 850, source: "learned", learnedCount: 3 }],
    ["master data without learning", { learnedG: 0, seedG: 700.5 }, { valueG: 701, source: "seed", learnedCount: 1 }],
    ["learned weight as text", { learnedG: "412", seedG: null }, { valueG: 412, source: "learned" }],
    ["nothing usable", { learnedG: -3, seedG: "abc" }, { valueG: null, source: null }],
    ["count rounded", { learnedG: 850, learnedCount: 2.6 }, { learnedCount: 3 }],
    ["count below one", { learnedG: 850, learnedCount: 0.2 }, { learnedCount: 1 }],
    ["parcel of the previous order on the scale", { liveG: 1200 }, { liveG: 1200, baselineG: 1200, armed: false, liveStable: false }],
    ["empty scale", { liveG: 4 }, { liveG: 4, baselineG: 4, armed: true }],
    ["no reading yet", {}, { liveG: null, baselineG: null, armed: false }],
  ])("%s", (_name, opening, expected) => {
    expect(initWeight(opening)).toMatchObject(expected);
  });
});

/** One thing happening at the packing table. */
type Step = { frame: unknown; stable?: boolean; hold?: boolean } | { type: string } | { take: true };

/** Runs the steps and returns, after each, the field as "{value} {source}" and whether it changed. */
function play(opening: WeightOpening, steps: Step[]): string[] {
  let state = initWeight(opening);
  return steps.map((step) => {
    let changed: boolean;
    if ("frame" in step) ({ state, changed } = applyScaleFrame(state, step.frame, step.stable ?? true, { hold: step.hold }));
    else if ("type" in step) {
      const before = state.valueG;
      state = applyManualInput(state, step.type);
      changed = state.valueG !== before;
    } else ({ state, changed } = takeScaleValue(state));
    return `${state.valueG} ${state.source}${changed ? " *" : ""}`;
  });
}

describe("the actual-weight field at the packing table", () => {
  it("keeps the suggestion while the previous parcel lies there, and takes the new parcel after the scale was empty", () => {
    expect(play({ learnedG: 850, liveG: 1200 }, [{ frame: 1200 }, { frame: 4 }, { frame: 900, stable: false }, { frame: 900 }])).toEqual([
      "850 learned",
      "850 learned",
      "850 learned",
      "900 scale *",
    ]);
  });

  it("replaces the suggestion without an empty scale only for a change of at least 10 g", () => {
    expect(play({ learnedG: 850, liveG: 1200 }, [{ frame: 1205 }, { frame: 1191 }, { frame: 1210 }])).toEqual(["850 learned", "850 learned", "1210 scale *"]);
  });

  it("takes the first reading of a stream only as the baseline", () => {
    expect(play({ seedG: 700 }, [{ frame: 1200 }, { frame: 1200 }, { frame: 1195 }])).toEqual(["700 seed", "700 seed", "700 seed"]);
  });

  it("follows the scale once the field comes from it, and reports a change only when the value moves", () => {
    expect(play({ liveG: 0 }, [{ frame: 900 }, { frame: 905 }, { frame: 905 }, { frame: 905, stable: false }])).toEqual([
      "900 scale *",
      "905 scale *",
      "905 scale",
      "905 scale",
    ]);
  });

  it("never replaces a typed weight with later readings until a parcel is newly placed", () => {
    expect(play({ learnedG: 850, liveG: 1200 }, [{ type: "700" }, { frame: 1500 }, { frame: 1200 }, { frame: 2 }, { frame: 650 }])).toEqual([
      "700 manual *",
      "700 manual",
      "700 manual",
      "700 manual",
      "650 scale *",
    ]);
  });

  it("lets the packer take the scale value over a typed one", () => {
    expect(play({ liveG: 1200 }, [{ type: "700" }, { frame: 1500 }, { take: true }, { frame: 1520 }])).toEqual([
      "700 manual *",
      "700 manual",
      "1500 scale *",
      "1520 scale *",
    ]);
  });

  it("does not lock the scale out with a weight typed while the scale is empty", () => {
    expect(play({ liveG: 0 }, [{ type: "700" }, { frame: 880 }])).toEqual(["700 manual *", "880 scale *"]);
  });

  it("releases the scale when the field is emptied: the current load becomes the baseline", () => {
    expect(play({ liveG: 1200 }, [{ type: "700" }, { type: "" }, { frame: 1200 }, { frame: 1250 }])).toEqual([
      "700 manual *",
      "null null *",
      "null null",
      "1250 scale *",
    ]);
  });

  it("arms an empty scale when the field is emptied, so the next parcel fills it", () => {
    expect(play({ liveG: 1200 }, [{ type: "700" }, { frame: 3 }, { type: "  " }, { frame: 450 }])).toEqual([
      "700 manual *",
      "700 manual",
      "null null *",
      "450 scale *",
    ]);
  });

  it.each([["0"], ["abc"], ["-5"]])("empties the field for the input %j", (text) => {
    expect(play({ learnedG: 850 }, [{ type: text }])).toEqual(["null null *"]);
  });

  it("never changes the field on an unstable frame, and never writes 9 or 0 when the parcel is lifted", () => {
    expect(play({ liveG: 0 }, [{ frame: 900, stable: false }, { frame: 900 }, { frame: 9 }, { frame: 0 }, { frame: Number.NaN }, { frame: -50 }])).toEqual([
      "null null",
      "900 scale *",
      "900 scale",
      "900 scale",
      "900 scale",
      "900 scale",
    ]);
  });

  it("only records readings under hold, and applies the rules again afterwards", () => {
    expect(play({ learnedG: 850, liveG: 2 }, [{ frame: 900, hold: true }, { frame: 900 }])).toEqual(["850 learned", "900 scale *"]);
  });

  it("rounds readings to whole grams, halves up", () => {
    expect(play({ liveG: 0 }, [{ frame: 871.5 }])).toEqual(["872 scale *"]);
  });
});

describe("canTakeScaleValue", () => {
  const base = initWeight({ learnedG: 850, liveG: 0 });
  it.each<[string, Partial<WeightState>, boolean]>([
    ["stable load, suggestion in the field", { liveG: 900, liveStable: true }, true],
    ["unstable load", { liveG: 900, liveStable: false }, false],
    ["empty scale", { liveG: 9, liveStable: true }, false],
    ["no reading", { liveG: null, liveStable: true }, false],
    ["the field already holds this scale value", { liveG: 900, liveStable: true, valueG: 900, source: "scale" }, false],
    ["the same value typed by hand", { liveG: 900, liveStable: true, valueG: 900, source: "manual" }, true],
  ])("%s", (_name, patch, expected) => {
    const state = { ...base, ...patch };
    expect(canTakeScaleValue(state)).toBe(expected);
    expect(takeScaleValue(state).changed).toBe(expected);
  });
});
