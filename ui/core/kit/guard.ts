import { errorToast } from "./toast.js";

/**
 * Wraps an event handler against double submission: while a call runs, further calls are
 * swallowed, the triggering element is disabled and marked busy, and a failure becomes an
 * error toast under `title`.
 */
export function guard<E extends Event>(handler: (event: E) => unknown, { title = "Fehler" }: { title?: string } = {}): (event: E) => Promise<void> {
  let running = false;
  return async (event: E) => {
    if (running) {
      if (event?.cancelable) event.preventDefault();
      return;
    }
    running = true;
    const release = markBusy(triggeringElement(event));
    try {
      await handler(event);
    } catch (error) {
      errorToast(error, title);
    } finally {
      release();
      running = false;
    }
  };
}

function triggeringElement(event: Event | undefined): Element | null {
  const candidate = event?.currentTarget ?? event?.target;
  return candidate && (candidate as Node).nodeType === 1 ? (candidate as Element) : null;
}

function markBusy(element: Element | null): () => void {
  if (!element) return () => {};
  const disableable = "disabled" in element ? (element as HTMLButtonElement) : null;
  const wasDisabled = disableable?.disabled ?? false;
  if (disableable) disableable.disabled = true;
  element.setAttribute("aria-busy", "true");
  element.classList.add("is-busy");
  return () => {
    if (disableable) disableable.disabled = wasDisabled;
    element.removeAttribute("aria-busy");
    element.classList.remove("is-busy");
  };
}
