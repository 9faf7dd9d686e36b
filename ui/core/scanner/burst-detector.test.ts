import { describe, expect, it } from "vitest";
import { createHidBurstDetector, isSingleCharacter } from "./burst-detector.js";

type Step = [key: string, time: number];

/** Feeds key presses and collects what push returned, then flushes at the given time. */
function run(steps: Step[], flushAt?: number, options = {}) {
  const detector = createHidBurstDetector(options);
  const pushed = steps.map(([key, time]) => detector.push(key, time)).filter((code) => code !== null);
  const flushed = flushAt === undefined ? null : detector.flush(flushAt);
  return { pushed, flushed };
}

const burst = (text: string, start = 0, gap = 10): Step[] => [...text].map((ch, i) => [ch, start + i * gap]);

describe("createHidBurstDetector", () => {
  it.each<[string, Step[], number | undefined, string[], string | null]>([
    ["scanner-speed keys finished by Enter", [...burst("4006381333931"), ["Enter", 125]], undefined, ["4006381333931"], null],
    ["human typing (150 ms gaps) never forms a code", [...burst("4711", 0, 150), ["Enter", 600]], undefined, [], null],
    ["exactly maxInterKeyMs still belongs to the burst", [...burst("AB", 0, 45), ["Enter", 50]], undefined, ["AB"], null],
    ["a 60 ms gap splits the burst; one char before it is dropped", [["X", 0], ...burst("12345", 60), ["Enter", 110]], undefined, ["12345"], null],
    ["a 60 ms gap with one char after it leaves too little", [...burst("12345"), ["Y", 100], ["Enter", 105]], undefined, [], null],
    [
      "Enter with fewer than minLength characters gives nothing",
      [
        ["7", 0],
        ["Enter", 5],
      ],
      undefined,
      [],
      null,
    ],
    ["Escape empties the buffer", [...burst("ABC"), ["Escape", 30], ["Enter", 35]], undefined, [], null],
    [
      "named keys are ignored and do not break the burst",
      [
        ["Shift", 0],
        ["A", 5],
        ["Shift", 10],
        ["B", 15],
        ["Enter", 20],
      ],
      undefined,
      ["AB"],
      null,
    ],
    [
      "time running backwards starts a new burst",
      [
        ["A", 100],
        ["B", 110],
        ["C", 50],
        ["Enter", 55],
      ],
      undefined,
      [],
      null,
    ],
    ["pause ends a burst", burst("LP-0042"), 60 + 120, [], "LP-0042"],
    ["no flush before the pause has passed", burst("LP-0042"), 60 + 119, [], null],
    ["flush of a too short buffer gives nothing", [["A", 0]], 500, [], null],
    ["flush with nothing typed gives nothing", [], 500, [], null],
  ])("%s", (_name, steps, flushAt, pushed, flushed) => {
    expect(run(steps, flushAt)).toEqual({ pushed, flushed });
  });

  it("honours overridden options and falls back on invalid ones", () => {
    expect(run([...burst("ABC", 0, 70), ["Enter", 150]], undefined, { maxInterKeyMs: 80 }).pushed).toEqual(["ABC"]);
    expect(
      run(
        [
          ["A", 0],
          ["Enter", 1],
        ],
        undefined,
        { minLength: 1 },
      ).pushed,
    ).toEqual(["A"]);
    expect(
      run(
        [
          ["A", 0],
          ["Enter", 1],
        ],
        undefined,
        { minLength: -3 },
      ).pushed,
    ).toEqual([]);
    expect(run([...burst("ABC", 0, 70), ["Enter", 150]], undefined, { maxInterKeyMs: Number.NaN }).pushed).toEqual([]);
  });

  it("starts empty after a finished code", () => {
    const detector = createHidBurstDetector();
    burst("AB").forEach(([key, time]) => detector.push(key, time));
    expect(detector.push("Enter", 15)).toBe("AB");
    expect(detector.push("Enter", 16)).toBeNull();
  });

  it("refuses a missing timestamp", () => {
    const detector = createHidBurstDetector();
    expect(() => detector.push("A", Number.NaN)).toThrow("Scanner-Zeitstempel fehlt.");
    expect(() => detector.push("A", undefined as unknown as number)).toThrow("Scanner-Zeitstempel fehlt.");
  });
});

describe("isSingleCharacter", () => {
  it.each([
    ["a", true],
    [" ", true],
    ["ä", true],
    ["😀", true],
    ["Enter", false],
    ["Shift", false],
    ["", false],
    ["ab", false],
  ])("%j → %s", (key, expected) => {
    expect(isSingleCharacter(key)).toBe(expected);
  });
});
