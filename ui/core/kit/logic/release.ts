// The one name for "end what was started": subscriptions, streams, timers and views all hand one
// back, and a lifetime (lifetime.ts) collects them.

/**
 * Ends what was started; a second call does nothing. A release that ends something outside the
 * page (a stream in the desktop host) may return a promise that settles once it has ended.
 */
export type Release = () => void | Promise<void>;
