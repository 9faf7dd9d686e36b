import { describe, expect, it, vi } from "vitest";
import { createBeeper, TONES } from "./beep.js";

/** Records what would be played; enough of the Web Audio interface for the beeper. */
function fakeAudio(state: AudioContextState = "running") {
  const played: Array<{ type: string; frequency: number; start: number; stop: number }> = [];
  const envelopes: Array<Array<[string, number, number]>> = [];
  const context = {
    state,
    currentTime: 10,
    destination: {},
    resume: vi.fn(() => Promise.resolve()),
    createOscillator() {
      const tone = { type: "", frequency: 0, start: 0, stop: 0 };
      played.push(tone);
      return {
        set type(value: string) {
          tone.type = value;
        },
        frequency: {
          set value(hz: number) {
            tone.frequency = hz;
          },
        },
        connect: () => {},
        start: (at: number) => (tone.start = at),
        stop: (at: number) => (tone.stop = at),
      };
    },
    createGain() {
      const envelope: Array<[string, number, number]> = [];
      envelopes.push(envelope);
      return {
        gain: {
          setValueAtTime: (value: number, at: number) => envelope.push(["set", value, at]),
          linearRampToValueAtTime: (value: number, at: number) => envelope.push(["ramp", value, at]),
        },
        connect: () => {},
      };
    },
  };
  return { context: context as unknown as AudioContext, played, envelopes, resume: context.resume };
}

describe("beep", () => {
  it.each([
    [
      "ok",
      [
        ["square", 880, 10, 10.07],
        ["square", 1320, 10.08, 10.16],
      ],
    ],
    ["warn", [["triangle", 520, 10, 10.15]]],
    [
      "error",
      [
        ["sawtooth", 220, 10, 10.13],
        ["sawtooth", 165, 10.13, 10.3],
      ],
    ],
  ] as const)("plays %s as its tones", (kind, expected) => {
    const audio = fakeAudio();
    createBeeper(() => audio.context)(kind);
    expect(audio.played.map((tone) => [tone.type, tone.frequency, tone.start, +tone.stop.toFixed(3)])).toEqual(expected);
  });

  it("rises in 5 ms and falls in 10 ms to the kind's level", () => {
    const audio = fakeAudio();
    createBeeper(() => audio.context)("warn");
    const ramps = audio.envelopes[0].map(([kind, value, at]) => [kind, value, +at.toFixed(3)]);
    expect(ramps).toEqual([
      ["set", 0, 10],
      ["ramp", TONES.warn[0].level, 10.005],
      ["set", 0.09, 10.14],
      ["ramp", 0, 10.15],
    ]);
  });

  it("creates the audio output once and resumes it when suspended", () => {
    const audio = fakeAudio("suspended");
    const create = vi.fn(() => audio.context);
    const beep = createBeeper(create);
    beep();
    beep("error");
    expect(create).toHaveBeenCalledOnce();
    expect(audio.resume).toHaveBeenCalledTimes(2);
  });

  it("stays silent where audio is unavailable or fails", () => {
    expect(() => createBeeper(() => null)("ok")).not.toThrow();
    expect(() =>
      createBeeper(() => {
        throw new Error("NotAllowedError");
      })("error"),
    ).not.toThrow();
  });
});
