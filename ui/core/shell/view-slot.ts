// The one place a view lives: mounts it, keeps its teardown and leave guard, and tears it down
// exactly once, also when the view is left while still mounting or replaced from inside its mount.
import type { LeaveGuard, LeaveReason, MountResult, Teardown, View, ViewContext } from "./view-contract.js";

/** What a mount may do to its own slot; both are ignored once the view has been left. */
export interface MountBinding {
  setLeaveGuard(guard: LeaveGuard | null): void;
}

export interface ViewSlot {
  mount(view: View, root: HTMLElement, buildContext: (binding: MountBinding) => ViewContext): void;
  /** Calls the mounted view's teardown (failures ignored) and forgets teardown and guard. */
  teardown(): void;
  /**
   * Asks the mounted view's leave guard: true without a guard; only an explicit false refuses; a
   * failing guard refuses through `onGuardError`. Synchronous guards answer synchronously.
   */
  askLeave(reason: LeaveReason, targetRoute: string | null): boolean | Promise<boolean>;
}

export function createViewSlot({ onMountError, onGuardError }: { onMountError(error: unknown): void; onGuardError(error: unknown): void }): ViewSlot {
  let generation = 0;
  let cleanup: Teardown | null = null;
  let leaveGuard: LeaveGuard | null = null;

  function teardown(): void {
    generation++;
    const current = cleanup;
    cleanup = null;
    leaveGuard = null;
    current?.();
  }

  function mount(view: View, root: HTMLElement, buildContext: (binding: MountBinding) => ViewContext): void {
    teardown();
    const mine = generation;
    const isCurrent = () => mine === generation;
    const ctx = buildContext({
      setLeaveGuard(guard) {
        if (isCurrent()) leaveGuard = typeof guard === "function" ? guard : null;
      },
    });

    const adopt = (result: Awaited<MountResult>) => {
      if (typeof result !== "function") return;
      const once = onceQuietly(result);
      if (isCurrent()) cleanup = once;
      else once(); // left (or replaced from inside its own mount) before the teardown arrived
    };
    const failed = (error: unknown) => {
      if (isCurrent()) onMountError(error);
    };

    let result: MountResult;
    try {
      result = view.mount(root, ctx);
    } catch (error) {
      return failed(error);
    }
    if (isPromise(result)) result.then(adopt, failed);
    else adopt(result);
  }

  function askLeave(reason: LeaveReason, targetRoute: string | null): boolean | Promise<boolean> {
    const guard = leaveGuard;
    if (!guard) return true;
    const refused = (error: unknown) => {
      onGuardError(error);
      return false;
    };
    let answer: unknown;
    try {
      answer = guard({ reason, targetRoute });
    } catch (error) {
      return refused(error);
    }
    return isPromise(answer) ? answer.then((value) => value !== false, refused) : answer !== false;
  }

  return { mount, teardown, askLeave };
}

function onceQuietly(teardown: Teardown): Teardown {
  let done = false;
  return () => {
    if (done) return;
    done = true;
    try {
      teardown();
    } catch {
      // A failing teardown must not keep the next view from mounting.
    }
  };
}

function isPromise(value: unknown): value is Promise<unknown> {
  return typeof (value as Promise<unknown> | null)?.then === "function";
}
