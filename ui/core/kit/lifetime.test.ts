import { afterEach, describe, expect, it, vi } from "vitest";
import { createLifetime } from "./lifetime.js";

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("release", () => {
  it("aborts the signal, then runs the releases newest first, once", () => {
    const life = createLifetime();
    const log: string[] = [];
    life.signal.addEventListener("abort", () => log.push("abort"));
    life.add(() => void log.push("first"));
    life.add(() => void log.push("second"));
    expect(life.released).toBe(false);
    life.release();
    life.release();
    expect(log).toEqual(["abort", "second", "first"]);
    expect(life.released).toBe(true);
  });

  it("reports a release that throws or rejects and still runs the others", async () => {
    const report = vi.spyOn(console, "error").mockImplementation(() => {});
    const life = createLifetime();
    const ran: string[] = [];
    life.add(() => void ran.push("oldest"));
    life.add(() => Promise.reject(new Error("stream kaputt")));
    life.add(() => {
      throw new Error("kaputt");
    });
    life.release();
    await Promise.resolve();
    expect(ran).toEqual(["oldest"]);
    expect(report.mock.calls.map((call) => (call[1] as Error).message).sort()).toEqual(["kaputt", "stream kaputt"]);
  });

  it("runs a release added after the end at once, and only then", () => {
    const life = createLifetime();
    life.release();
    const late = vi.fn();
    const early = life.add(late);
    void early();
    expect(late).toHaveBeenCalledTimes(1);
  });

  it("hands back an early release that runs once and is then forgotten", async () => {
    const life = createLifetime();
    const stop = vi.fn(() => Promise.resolve());
    const early = life.add(stop);
    await expect(early()).resolves.toBeUndefined();
    void early();
    life.release();
    expect(stop).toHaveBeenCalledTimes(1);
  });
});

describe("timers", () => {
  it("fires a timeout once and clears what has not fired at the end", () => {
    vi.useFakeTimers();
    const life = createLifetime();
    const fired: string[] = [];
    life.setTimeout(() => fired.push("soon"), 10);
    life.setTimeout(() => fired.push("late"), 1000);
    const interval = vi.fn();
    life.setInterval(interval, 100);
    vi.advanceTimersByTime(250);
    life.release();
    vi.advanceTimersByTime(5000);
    expect(fired).toEqual(["soon"]);
    expect(interval).toHaveBeenCalledTimes(2);
    expect(vi.getTimerCount()).toBe(0);
  });

  it("cancels early by the returned release, and starts nothing once ended", () => {
    vi.useFakeTimers();
    const life = createLifetime();
    const callback = vi.fn();
    const cancel = life.setInterval(callback, 10);
    cancel();
    life.release();
    life.setTimeout(callback, 10);
    life.setInterval(callback, 10);
    vi.advanceTimersByTime(100);
    expect(callback).not.toHaveBeenCalled();
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe("children", () => {
  it("end with their parent, or earlier on their own without running twice", () => {
    const parent = createLifetime();
    const early = parent.child();
    const late = parent.child();
    const stops = { early: vi.fn(), late: vi.fn() };
    early.add(stops.early);
    late.add(stops.late);
    early.release();
    expect(stops.early).toHaveBeenCalledTimes(1);
    parent.release();
    expect([stops.early.mock.calls.length, stops.late.mock.calls.length, late.released]).toEqual([1, 1, true]);
    expect(parent.child().released).toBe(true);
  });
});

describe("ifAlive", () => {
  it("passes calls through until the end and drops them afterwards", () => {
    const life = createLifetime();
    const answers: number[] = [];
    const take = life.ifAlive((value: number) => answers.push(value));
    take(1);
    life.release();
    take(2);
    expect(answers).toEqual([1]);
  });
});

describe("signal", () => {
  it("removes the listeners added with it at the end", () => {
    const life = createLifetime();
    const target = new EventTarget();
    const heard = vi.fn();
    target.addEventListener("ping", heard, { signal: life.signal });
    target.dispatchEvent(new Event("ping"));
    life.release();
    target.dispatchEvent(new Event("ping"));
    expect(heard).toHaveBeenCalledTimes(1);
  });
});
