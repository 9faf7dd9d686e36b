// The one place a view lives: mounts it, keeps its release and leave guard, and releases it
// exactly once, also when the view is left while still mounting or replaced from inside its mount.
import { createLifetime, type Lifetime } from "../kit/lifetime.js";
import type { LeaveGuard, LeaveReason, MountResult, View, ViewContext } from "./view-contract.js";

/** What a mount may do to its own slot; both are ignored once the view has been left. */
export interface MountBinding {
  setLeaveGuard(guard: LeaveGuard | null): void;
}

export interface ViewSlot {
  mount(view: View, root: HTMLElement, buildContext: (binding: MountBinding) => ViewContext): void;
  /** Runs the mounted view's release (a failing one is reported) and forgets it and its guard. */
  release(): void;
  /**
   * Asks the mounted view's leave guard: true without a guard; only an explicit false refuses; a
   * failing guard refuses through `onGuardError`. Synchronous guards answer synchronously.
   */
  askLeave(reason: LeaveReason, targetRoute: string | null): boolean | Promise<boolean>;
}

export function createViewSlot({ onMountError, onGuardError }: { onMountError(error: unknown): void; onGuardError(error: unknown): void }): ViewSlot {
  /** The mounted view's lifetime: its release joins it as soon as the mount hands it over. */
  let mounted: Lifetime | null = null;
  let leaveGuard: LeaveGuard | null = null;

  function release(): void {
    leaveGuard = null;
    mounted?.release();
    mounted = null;
  }

  function mount(view: View, root: HTMLElement, buildContext: (binding: MountBinding) => ViewContext): void {
    release();
    const life = (mounted = createLifetime());
    const ctx = buildContext({
      setLeaveGuard(guard) {
        if (!life.released) leaveGuard = typeof guard === "function" ? guard : null;
      },
    });

    // A release handed over after the view was left (or replaced from inside its own mount) runs at once.
    const adopt = (result: Awaited<MountResult>) => {
      if (typeof result === "function") life.add(result);
    };
    const failed = (error: unknown) => {
      if (!life.released) onMountError(error);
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

  return { mount, release, askLeave };
}

function isPromise(value: unknown): value is Promise<unknown> {
  return typeof (value as Promise<unknown> | null)?.then === "function";
}
