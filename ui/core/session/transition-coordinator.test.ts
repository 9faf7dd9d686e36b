import { afterEach, describe, expect, it, vi } from "vitest";
import { createViewTransitionCoordinator, INCOMPLETE_TRANSITION_MESSAGE, type TransitionSteps } from "./transition-coordinator.js";

/** Steps that record their order; `leave` answers the leave request, `work` the server request. */
function recordingSteps(log: string[], options: { leave?: unknown; work?: () => unknown } = {}): TransitionSteps<unknown> {
  const leave = "leave" in options ? options.leave : true;
  const work = options.work ?? (() => "done");
  return {
    kind: "logout",
    requestLeave: () => (log.push("leave"), leave),
    quiesce: () => void log.push("quiesce"),
    work: () => (log.push("work"), work()),
    onSuccess: (value) => void log.push(`success:${String(value)}`),
    onFailure: (error) => void log.push(`failure:${(error as Error).message}`),
  };
}

afterEach(() => vi.restoreAllMocks());

describe("session transition coordinator", () => {
  it("asks the view, tears it down, then asks the server, then succeeds", async () => {
    const coordinator = createViewTransitionCoordinator();
    const log: string[] = [];
    await expect(coordinator.run(recordingSteps(log))).resolves.toEqual({ started: true, completed: true, value: "done" });
    expect(log).toEqual(["leave", "quiesce", "work", "success:done"]);
    expect(coordinator.activeKind()).toBeNull();
  });

  it.each([[false], [undefined], ["yes"]])("a leave answer of %s stops before teardown and server", async (answer) => {
    const coordinator = createViewTransitionCoordinator();
    const log: string[] = [];
    await expect(coordinator.run(recordingSteps(log, { leave: answer }))).resolves.toEqual({ started: true, completed: false, reason: "leave-rejected" });
    expect(log).toEqual(["leave"]);
    expect(coordinator.activeKind()).toBeNull();
  });

  it("an asynchronous leave guard is awaited", async () => {
    const coordinator = createViewTransitionCoordinator();
    const log: string[] = [];
    const result = await coordinator.run(recordingSteps(log, { leave: Promise.resolve(false) }));
    expect(result).toMatchObject({ completed: false, reason: "leave-rejected" });
    expect(log).toEqual(["leave"]);
  });

  it("a failed request runs the failure step, then fails with the same error", async () => {
    const coordinator = createViewTransitionCoordinator();
    const log: string[] = [];
    const boom = new Error("kaputt");
    const run = coordinator.run(recordingSteps(log, { work: () => Promise.reject(boom) }));
    await expect(run).rejects.toBe(boom);
    expect(log).toEqual(["leave", "quiesce", "work", "failure:kaputt"]);
    expect(coordinator.activeKind()).toBeNull();
  });

  it("fails with the request's error even when the failure step fails too", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const coordinator = createViewTransitionCoordinator();
    const boom = new Error("kaputt");
    const steps = { ...recordingSteps([], { work: () => Promise.reject(boom) }), onFailure: () => Promise.reject(new Error("second")) };
    await expect(coordinator.run(steps)).rejects.toBe(boom);
  });

  it("runs one transition at a time and reports its kind while it runs", async () => {
    const coordinator = createViewTransitionCoordinator();
    let finish!: () => void;
    const first = coordinator.run({ ...recordingSteps([]), kind: "tenant-change", work: () => new Promise<void>((resolve) => (finish = resolve)) });
    await Promise.resolve();
    expect(coordinator.activeKind()).toBe("tenant-change");
    const log: string[] = [];
    await expect(coordinator.run(recordingSteps(log))).resolves.toEqual({ started: false, completed: false, reason: "transition-in-progress" });
    expect(log).toEqual([]);
    await Promise.resolve();
    finish();
    await first;
    expect(coordinator.activeKind()).toBeNull();
  });

  it.each([
    ["no kind", { kind: undefined }],
    ["no leave step", { requestLeave: undefined }],
    ["no quiesce step", { quiesce: "later" }],
    ["no work", { work: undefined }],
  ])("refuses an incomplete transition: %s", async (_case, override) => {
    const coordinator = createViewTransitionCoordinator();
    const log: string[] = [];
    const steps = { ...recordingSteps(log), ...override } as unknown as TransitionSteps<unknown>;
    await expect(coordinator.run(steps)).rejects.toThrow(INCOMPLETE_TRANSITION_MESSAGE);
    expect(log).toEqual([]);
    expect(coordinator.activeKind()).toBeNull();
  });
});
