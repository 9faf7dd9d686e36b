// Shows what a view leaves running after its release: timers, listeners on the page outside the
// view's own root, fetches still open, and whatever a test's probes count (host streams, say).
// The watch wraps the page's global functions from `watchLeaks` until `stop`.

/** A toast outlives the view that showed it by design: its timers are no leak. */
const OUTLIVES_VIEWS = [/\/core\/kit\/toast\.ts/];

export interface LeakWatch {
  /**
   * What was started since the watch began and still runs: pending timers, listeners on the
   * window, the document or connected elements outside `root`, open fetches, and every probe
   * that counts more than zero.
   */
  leftovers(root?: Node | null): string[];
  /** Puts the page's functions back. */
  stop(): void;
}

interface ListenerEntry {
  target: EventTarget;
  type: string;
  listener: unknown;
  capture: boolean;
}

export function watchLeaks(probes: Record<string, () => number> = {}): LeakWatch {
  const timers = new Map<unknown, string>();
  const listeners = new Set<ListenerEntry>();
  const fetches = new Set<string>();
  const restore: Array<() => void> = [];

  function replace<T extends object, K extends keyof T>(owner: T, name: K, make: (original: T[K]) => T[K]): void {
    const original = owner[name];
    owner[name] = make(original);
    restore.push(() => void (owner[name] = original));
  }

  const fromOutlivingModule = () => OUTLIVES_VIEWS.some((pattern) => pattern.test(new Error().stack ?? ""));

  for (const [start, clear, once] of [
    ["setTimeout", "clearTimeout", true],
    ["setInterval", "clearInterval", false],
  ] as const) {
    replace(
      globalThis,
      start,
      (original) =>
        ((callback: (...args: unknown[]) => void, ms?: number, ...args: unknown[]) => {
          const track = !fromOutlivingModule();
          const handle: unknown = (original as (...a: unknown[]) => unknown)(
            (...callArgs: unknown[]) => {
              if (once) timers.delete(handle);
              callback(...callArgs);
            },
            ms,
            ...args,
          );
          if (track) timers.set(handle, `${start} of ${ms ?? 0} ms`);
          return handle;
        }) as never,
    );
    replace(
      globalThis,
      clear,
      (original) =>
        ((handle: unknown) => {
          timers.delete(handle);
          (original as (h: unknown) => void)(handle);
        }) as never,
    );
  }

  function trackListeners(owner: EventTarget, boundTo?: EventTarget): void {
    replace(
      owner,
      "addEventListener",
      (original) =>
        function (this: EventTarget, type: string, listener: unknown, options?: boolean | AddEventListenerOptions) {
          const target = boundTo ?? this;
          const capture = typeof options === "boolean" ? options : options?.capture === true;
          const signal = typeof options === "object" ? options.signal : undefined;
          if (listener && !signal?.aborted && !(target instanceof AbortSignal)) {
            const entry: ListenerEntry = { target, type, listener, capture };
            listeners.add(entry);
            signal?.addEventListener("abort", () => listeners.delete(entry), { once: true });
          }
          return original.call(this, type, listener as EventListener, options);
        } as never,
    );
    replace(
      owner,
      "removeEventListener",
      (original) =>
        function (this: EventTarget, type: string, listener: unknown, options?: boolean | EventListenerOptions) {
          const target = boundTo ?? this;
          const capture = typeof options === "boolean" ? options : options?.capture === true;
          for (const entry of listeners) {
            if (entry.target === target && entry.type === type && entry.listener === listener && entry.capture === capture) listeners.delete(entry);
          }
          return original.call(this, type, listener as EventListener, options);
        } as never,
    );
  }
  // The page's nodes, the window of the test environment and plain event targets may each take
  // their listener functions from a different place.
  const owners = new Set([document, window, new EventTarget()].map((target) => ownerOf(target, "addEventListener")));
  for (const owner of owners) trackListeners(owner, owner === window ? window : undefined);

  replace(
    globalThis,
    "fetch",
    (original) =>
      (async (input: RequestInfo | URL, init?: RequestInit) => {
        const name = `fetch ${init?.method ?? "GET"} ${String(input instanceof Request ? input.url : input)}`;
        fetches.add(name);
        try {
          return await original(input, init);
        } finally {
          fetches.delete(name);
        }
      }) as typeof fetch,
  );

  function outlives(target: EventTarget, root: Node | null): boolean {
    if (target === window || target === document) return true;
    if (!(target instanceof Node) || !target.isConnected) return false;
    return !(root?.contains(target) ?? false);
  }

  return {
    leftovers(root = null) {
      const left = [...timers.values()];
      for (const { target, type } of listeners) {
        if (outlives(target, root))
          left.push(`"${type}" listener on ${target === window ? "window" : target === document ? "document" : ((target as Element).nodeName ?? "a node")}`);
      }
      left.push(...fetches);
      for (const [name, count] of Object.entries(probes)) {
        const open = count();
        if (open > 0) left.push(`${open} ${name}`);
      }
      return left;
    },
    stop() {
      for (const undo of restore.reverse()) undo();
    },
  };
}

/** The object in the prototype chain that holds the property itself. */
function ownerOf(target: object, name: string): EventTarget {
  let owner: object | null = target;
  while (owner && !Object.hasOwn(owner, name)) owner = Object.getPrototypeOf(owner);
  return (owner ?? target) as EventTarget;
}
