import { describe, expect, test } from "vitest";
import { acceptFrame, markStale, NO_STREAM, planScaleStart, scaleConfigKey, startFailed, stopStream } from "./scale-stream-state.js";

const KEY = scaleConfigKey({ enabled: true, port: "/dev/pts/4" }, true);

test.each([
  [{ enabled: true, port: "/dev/pts/4" }, true, KEY],
  [{ enabled: true, port: "/dev/pts/4" }, false, null],
  [{ enabled: false, port: "/dev/pts/4" }, true, null],
  [{ enabled: true, port: " " }, true, null],
])("configured %j with host %s", (config, host, key) => {
  expect(scaleConfigKey(config, host)).toBe(key);
});

describe("stream across orders", () => {
  const started = planScaleStart(NO_STREAM, KEY);

  test("the first pack view starts a stream; the next order reuses it and keeps the last value", () => {
    expect(started.action).toBe("start");
    const framed = acceptFrame(started.state, started.state.generation, 1234.6);
    expect(framed?.grams).toBe(1235);
    const next = planScaleStart(framed!.state, KEY);
    expect(next).toEqual({ action: "reuse", state: framed!.state });
    expect(next.state.lastG).toBe(1235);
  });

  test("a stale stream or another configuration is replaced in a new generation that forgets the value", () => {
    const framed = acceptFrame(started.state, started.state.generation, 500)!.state;
    const stale = markStale(framed, framed.generation);
    expect(stale.stale).toBe(true);
    const restarted = planScaleStart(stale, KEY);
    expect(restarted.action).toBe("start");
    expect(restarted.state).toMatchObject({ generation: framed.generation + 1, lastG: null, stale: false });
    expect(planScaleStart(framed, scaleConfigKey({ enabled: true, port: "/dev/pts/5" }, true)).action).toBe("start");
  });

  test("frames and stale timers of an older generation are dropped after a stop", () => {
    const old = started.state.generation;
    const stopped = stopStream(started.state);
    expect(acceptFrame(stopped, old, 500)).toBeNull();
    expect(markStale(stopped, old)).toBe(stopped);
    expect(planScaleStart(started.state, null)).toEqual({ action: "stop", state: stopped });
  });

  test.each([["x"], [-1], [Number.NaN]])("the frame %s is ignored", (grams) => {
    expect(acceptFrame(started.state, started.state.generation, grams)).toBeNull();
  });

  test("a frame clears the stale flag; a failed start leaves no stream to reuse", () => {
    const stale = markStale(started.state, started.state.generation);
    expect(acceptFrame(stale, stale.generation, 10)?.state.stale).toBe(false);
    const failed = startFailed(started.state, started.state.generation);
    expect(planScaleStart(failed, KEY).action).toBe("start");
  });
});
