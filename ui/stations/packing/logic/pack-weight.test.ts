import { describe, expect, test } from "vitest";
import { initWeight, applyManualInput } from "../../../devices/scale/logic/scale-weight-rules.js";
import { applyPackFrame, liveLine, targetNote, targetWeightG, weightBadge, weightSourceTag } from "./pack-weight.js";

describe("target comparison", () => {
  test.each([
    ["target 500 + tare 100, 700 g", { actualG: 700, targetG: 500, tareG: 100 }, { text: "Gewicht plausibel", warning: false }],
    ["target 500 + tare 100, 750 g", { actualG: 750, targetG: 500, tareG: 100 }, { text: "Abweichung 25 % — bitte prüfen", warning: true }],
    ["without tare every carton would warn", { actualG: 700, targetG: 500, tareG: null }, { text: "Abweichung 40 % — bitte prüfen", warning: true }],
    ["no target", { actualG: 700, targetG: null, tareG: 100 }, { text: "erfasst", warning: false }],
    ["no weight", { actualG: null, targetG: 500, tareG: 100 }, null],
    ["read-only", { readOnly: true, actualG: 700, targetG: 500, tareG: 100 }, { text: "Nur lesen", warning: false }],
  ])("%s", (_name, input, badge) => {
    expect(weightBadge({ readOnly: false, ...input })).toEqual(badge);
  });

  test("target and note", () => {
    expect(targetWeightG({ total_weight: "800" })).toBe(800);
    expect(targetWeightG({ total_weight: 0 })).toBeNull();
    expect(targetNote(800)).toBe("Erwartet: 800 g aus den Stammdaten — Hinweis ab 20 % Abweichung.");
    expect(targetNote(null)).toBe("Kein Soll-Gewicht am Auftrag — das Gewicht wird ohne Vergleich übernommen.");
  });
});

test.each([
  ["learned", 3, { text: "aus Verlauf (3×)", highlight: true }],
  ["seed", 1, { text: "Vorschlag aus Stammdaten", highlight: false }],
  ["scale", 1, { text: "⚖ von der Waage", highlight: false }],
  ["manual", 1, { text: "✎ von Hand", highlight: false }],
  [null, 1, null],
] as const)("source tag %s", (source, learnedCount, tag) => {
  expect(weightSourceTag({ source, learnedCount })).toEqual(tag);
});

describe("liveLine", () => {
  const config = { minLoadG: 40, maxLoadG: 24000 };
  const ok = { level: "ok", days: 100, text: "Geeicht bis 01.01.2027" } as const;
  test.each([
    ["stale", { stale: true, liveG: 900 }, { text: "Waage: keine Daten", warning: true, tooltip: null }],
    ["before the first value", { liveG: null }, { text: "Waage: verbinde …", warning: false, tooltip: null }],
    ["unstable", { liveG: 900, liveStable: false }, { text: "Waage: 900 g …", warning: false, tooltip: null }],
    [
      "over the load range",
      { liveG: 25000 },
      { text: "Waage: 25000 g · Über der Höchstlast der Waage (24000 g) — Anzeige nicht verlässlich.", warning: true, tooltip: null },
    ],
    [
      "calibration expired",
      { liveG: 900, calibration: { level: "expired", days: -1, text: "Eichung seit 01.01.2026 abgelaufen" } },
      { text: "Waage: 900 g · Eichung seit 01.01.2026 abgelaufen", warning: true, tooltip: null },
    ],
    [
      "calibration due soon is a tooltip",
      { liveG: 900, calibration: { level: "soon", days: 3, text: "Eichung läuft bald ab" } },
      { text: "Waage: 900 g", warning: false, tooltip: "Eichung läuft bald ab" },
    ],
  ])("%s", (_name, input, line) => {
    expect(liveLine({ stale: false, liveStable: true, config, calibration: ok, ...input } as Parameters<typeof liveLine>[0])).toEqual(line);
  });
});

describe("frames in the pack view", () => {
  const free = { hasLabel: false, readOnly: false, fieldFocused: false };
  const opened = () => {
    // The previous parcel (1 200 g) still lies on the scale when the order opens with a seed.
    const state = initWeight({ seedG: 850, liveG: 1200 });
    return applyPackFrame(state, 1200, true, free).state;
  };

  test("the previous parcel does not overwrite the seed; lifting it and placing the new one does", () => {
    const state = opened();
    expect(state.valueG).toBe(850);
    const lifted = applyPackFrame(state, 3, true, free).state;
    const placed = applyPackFrame(lifted, 910, undefined, free);
    expect([placed.changed, placed.state.valueG, placed.state.source]).toEqual([true, 910, "scale"]);
  });

  test.each([
    ["the packer is typing", { fieldFocused: true }],
    ["the label exists", { hasLabel: true }],
    ["read-only", { readOnly: true }],
  ])("frames are shown live but not taken while %s", (_name, hold) => {
    const lifted = applyPackFrame(opened(), 3, true, free).state;
    const held = applyPackFrame(lifted, 910, true, { ...free, ...hold });
    expect([held.changed, held.state.valueG, held.state.liveG]).toEqual([false, 850, 910]);
  });

  test("a typed weight holds against later stable frames until a new parcel is placed", () => {
    const typed = applyManualInput(applyPackFrame(opened(), 1300, true, free).state, "700");
    expect(applyPackFrame(typed, 1320, true, free).state.valueG).toBe(700);
    const relifted = applyPackFrame(typed, 0, true, free).state;
    expect(applyPackFrame(relifted, 640, true, free).state.valueG).toBe(640);
  });

  test("an explicitly unstable frame never changes the field", () => {
    const lifted = applyPackFrame(opened(), 3, true, free).state;
    expect(applyPackFrame(lifted, 910, false, free).changed).toBe(false);
  });
});
