// Subscriptions by name. Handlers run one after the other in publishing order; one that throws
// is logged and does not keep the others (or the stream feeding them) from running.
import type { Release } from "../kit/logic/release.js";

export interface Notifier<M> {
  on<K extends keyof M & string>(name: K, handler: (payload: M[K]) => void): Release;
  emit<K extends keyof M & string>(name: K, payload: M[K]): void;
}

interface Subscription {
  handler: (payload: never) => void;
}

export function createNotifier<M>(): Notifier<M> {
  const byName = new Map<string, Set<Subscription>>();

  return {
    on(name, handler) {
      const subscription: Subscription = { handler };
      let set = byName.get(name);
      if (!set) byName.set(name, (set = new Set()));
      set.add(subscription);
      return () => void set.delete(subscription);
    },
    emit(name, payload) {
      const set = byName.get(name);
      if (!set) return;
      for (const subscription of [...set]) {
        // A handler may tear down another view's subscription while this event is delivered.
        if (!set.has(subscription)) continue;
        try {
          (subscription.handler as (payload: unknown) => void)(payload);
        } catch (error) {
          console.error(`realtime: handler for "${name}" failed:`, error);
        }
      }
    },
  };
}
