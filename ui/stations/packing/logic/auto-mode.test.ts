import { describe, expect, test } from "vitest";
import {
  AUTO_DELAY_MS,
  AUTO_IDLE,
  autoCancel,
  autoFire,
  autoOpenOrder,
  autoReady,
  autoReferenceComplete,
  autoRefresh,
  autoStop,
  type PackReference,
} from "./auto-mode.js";

describe("automatic window", () => {
  const opened = autoOpenOrder(AUTO_IDLE, "o1");

  test("ready starts one window; it fires after 1.5 s for the same order when still ready", () => {
    const started = autoRefresh(opened, true, 1000);
    expect(started.effect).toBe("start");
    expect(autoRefresh(started.state, true, 1200).effect).toBeNull();
    expect(autoFire(started.state, 1000 + AUTO_DELAY_MS - 1, "o1", true).run).toBe(false);
    expect(autoFire(started.state, 1000 + AUTO_DELAY_MS, "o1", true)).toEqual({ run: true, state: { ...opened, windowStart: null } });
  });

  test.each([
    ["conditions no longer hold", "o1", false],
    ["another order is open", "o2", true],
  ])("no run when %s", (_name, orderId, ready) => {
    const { state } = autoRefresh(opened, true, 0);
    expect(autoFire(state, AUTO_DELAY_MS, orderId, ready).run).toBe(false);
  });

  test("a refresh that is not ready cancels the window", () => {
    const { state } = autoRefresh(opened, true, 0);
    expect(autoRefresh(state, false, 10)).toEqual({ state: opened, effect: "cancel" });
    expect(autoRefresh(opened, false, 10).effect).toBeNull();
    expect(autoCancel(state)).toEqual(opened);
  });

  test("Stopp prevents the label for this order only", () => {
    const stopped = autoStop(autoRefresh(opened, true, 0).state);
    expect(autoRefresh(stopped, true, 10).effect).toBeNull();
    expect(autoFire(stopped, AUTO_DELAY_MS, "o1", true).run).toBe(false);
    expect(autoRefresh(autoOpenOrder(stopped, "o1"), true, 10).effect).toBeNull();
    expect(autoRefresh(autoOpenOrder(stopped, "o2"), true, 10).effect).toBe("start");
  });

  test("no order, no window", () => {
    expect(autoRefresh(AUTO_IDLE, true, 0).effect).toBeNull();
  });
});

test.each([
  [{}, true],
  [{ enabled: false }, false],
  [{ labelGate: false }, false],
  [{ openPoints: 1 }, false],
  [{ busy: true }, false],
  [{ hasLabel: true }, false],
  [{ dialogOpen: true }, false],
  [{ readOnly: true }, false],
])("autoReady with %j → %s", (change, ready) => {
  expect(autoReady({ enabled: true, labelGate: true, openPoints: 0, busy: false, hasLabel: false, dialogOpen: false, readOnly: false, ...change })).toBe(ready);
});

describe("autoReferenceComplete", () => {
  const ref: PackReference = {
    learnedCartonId: "karton-m",
    learnedWeightG: 900,
    learnedDims: [300, 200, 150],
    chosenCartonId: "karton-m",
    presetIds: ["karton-s", "karton-m"],
    weightG: 910,
    dims: [300, 200, 150],
  };
  test.each([
    ["complete", {}, true],
    ["another carton chosen", { chosenCartonId: "karton-s" }, false],
    ["learned carton no longer offered", { presetIds: ["karton-s"] }, false],
    ["nothing learned", { learnedCartonId: null, chosenCartonId: null }, false],
    ["no current weight", { weightG: null }, false],
    ["a learned side missing", { learnedDims: [300, 0, 150] }, false],
    ["a current side missing", { dims: [300, 200] }, false],
  ])("%s", (_name, change, complete) => {
    expect(autoReferenceComplete({ ...ref, ...change })).toBe(complete);
  });
});
