// Every session change (tenant change, logout) runs through one coordinator, one at a time and in
// a fixed order: the mounted view may refuse to be left, then it is torn down, and only then is
// the server asked. No session-changing request is ever sent while a view or its dialogs live.

export type TransitionKind = "tenant-change" | "logout";

export interface TransitionSteps<T> {
  kind: TransitionKind;
  /** Asks the mounted view; anything but true keeps everything as it is. */
  requestLeave: () => unknown;
  /** Tears the view down before the server is asked. */
  quiesce: () => unknown;
  /** The server request. */
  work: () => T | Promise<T>;
  onSuccess?: (value: T) => unknown;
  /** Runs before the failure is passed on, e.g. to reconcile with the server. */
  onFailure?: (error: unknown) => unknown;
}

export type TransitionResult<T> =
  | { started: false; completed: false; reason: "transition-in-progress" }
  | { started: true; completed: false; reason: "leave-rejected" }
  | { started: true; completed: true; value: T };

export interface ViewTransitionCoordinator {
  run<T>(steps: TransitionSteps<T>): Promise<TransitionResult<T>>;
  /** The kind of the running transition, or null. */
  activeKind(): TransitionKind | null;
}

export const INCOMPLETE_TRANSITION_MESSAGE = "Lifecycle-Transition ist unvollständig konfiguriert.";

export function createViewTransitionCoordinator(): ViewTransitionCoordinator {
  let active: { sequence: number; kind: TransitionKind } | null = null;
  let counter = 0;

  return {
    activeKind: () => active?.kind ?? null,

    async run<T>(steps: TransitionSteps<T>): Promise<TransitionResult<T>> {
      if (active) return { started: false, completed: false, reason: "transition-in-progress" };
      const { kind, requestLeave, quiesce, work, onSuccess, onFailure } = steps ?? ({} as TransitionSteps<T>);
      if (!kind || typeof requestLeave !== "function" || typeof quiesce !== "function" || typeof work !== "function") {
        throw new Error(INCOMPLETE_TRANSITION_MESSAGE);
      }
      const mine = { sequence: ++counter, kind };
      active = mine;
      try {
        if ((await requestLeave()) !== true) return { started: true, completed: false, reason: "leave-rejected" };
        await quiesce();
        let value: T;
        try {
          value = await work();
        } catch (error) {
          await failQuietly(onFailure, error);
          throw error;
        }
        await onSuccess?.(value);
        return { started: true, completed: true, value };
      } finally {
        if (active === mine) active = null;
      }
    },
  };
}

/** The transition fails with the work's own error, also when its failure step fails in turn. */
async function failQuietly(onFailure: ((error: unknown) => unknown) | undefined, error: unknown): Promise<void> {
  try {
    await onFailure?.(error);
  } catch (followUp) {
    console.error("session transition: failure handling failed:", followUp);
  }
}

/** The application's one coordinator; the shell refuses navigation while it runs a transition. */
export const sessionTransitions: ViewTransitionCoordinator = createViewTransitionCoordinator();

const handledErrors = new WeakSet<object>();

/** Marks a transition's failure as dealt with, so the caller shows nothing more. */
export function markHandled(error: unknown): void {
  if (typeof error === "object" && error !== null) handledErrors.add(error);
}

export function isHandled(error: unknown): boolean {
  return typeof error === "object" && error !== null && handledErrors.has(error);
}
