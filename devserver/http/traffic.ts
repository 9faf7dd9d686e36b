// Per-client request accounting: the rate limit the real server enforces, and the
// figures tests read to show that the station stays below it.
export interface RateLimit {
  /** Requests of one client allowed in flight at once. */
  maxInFlight: number;
  /** Request starts of one client allowed within any `windowMs`. */
  maxStarts: number;
  windowMs: number;
}

export const DEFAULT_RATE_LIMIT: RateLimit = { maxInFlight: 10, maxStarts: 30, windowMs: 1000 };

/** Start times kept for the window statistics; older ones are dropped first. */
const MAX_RECORDED_STARTS = 100_000;

export interface TrafficFigures {
  maxInFlight: number;
  maxStartsInWindow: number;
  total: number;
  refused: number;
}

class Tally {
  inFlight = 0;
  maxInFlight = 0;
  total = 0;
  refused = 0;
  readonly starts: number[] = [];

  start(at: number, refused: boolean, inFlight: boolean): void {
    this.total++;
    if (refused) this.refused++;
    this.starts.push(at);
    if (this.starts.length > MAX_RECORDED_STARTS) this.starts.shift();
    if (inFlight && !refused) {
      this.inFlight++;
      this.maxInFlight = Math.max(this.maxInFlight, this.inFlight);
    }
  }

  end(): void {
    this.inFlight--;
  }

  figures(windowMs: number): TrafficFigures {
    return {
      maxInFlight: this.maxInFlight,
      maxStartsInWindow: maxWithinWindow(this.starts, windowMs),
      total: this.total,
      refused: this.refused,
    };
  }
}

/** The largest number of ascending times that fit in any half-open window [t, t + windowMs). */
export function maxWithinWindow(times: readonly number[], windowMs: number): number {
  let best = 0;
  let first = 0;
  for (let last = 0; last < times.length; last++) {
    while (times[last] - times[first] >= windowMs) first++;
    best = Math.max(best, last - first + 1);
  }
  return best;
}

interface ClientState {
  active: number;
  admittedStarts: number[];
}

export class TrafficMonitor {
  private limit: RateLimit;
  private all = new Tally();
  private tallies = new Map<string, Tally>();
  private readonly clients = new Map<string, ClientState>();

  constructor(
    private readonly now: () => number,
    private readonly defaultLimit: RateLimit = DEFAULT_RATE_LIMIT,
  ) {
    this.limit = { ...defaultLimit };
  }

  get currentLimit(): RateLimit {
    return { ...this.limit };
  }

  setLimit(change: Partial<RateLimit>): void {
    this.limit = { ...this.limit, ...change };
  }

  /**
   * Records the start of a request and decides whether it is admitted. Returns the
   * function that records its end, or null when the client is above the limit.
   * A long-lived request (the event stream) counts as a start but not as in flight.
   */
  begin(peer: string, options: { inFlight: boolean }): (() => void) | null {
    const now = this.now();
    const client = this.clients.get(peer) ?? { active: 0, admittedStarts: [] };
    this.clients.set(peer, client);
    while (client.admittedStarts.length > 0 && now - client.admittedStarts[0] >= this.limit.windowMs) {
      client.admittedStarts.shift();
    }
    const refused = client.active >= this.limit.maxInFlight || client.admittedStarts.length >= this.limit.maxStarts;
    const tally = this.tallyOf(peer);
    this.all.start(now, refused, options.inFlight);
    tally.start(now, refused, options.inFlight);
    if (refused) return null;
    client.admittedStarts.push(now);
    if (!options.inFlight) return () => {};

    client.active++;
    const [all, own] = [this.all, tally];
    let ended = false;
    return () => {
      if (ended) return;
      ended = true;
      client.active--;
      // Stats may have been reset meanwhile: only the tallies that counted this start count its end.
      if (all === this.all) all.end();
      if (this.tallies.get(peer) === own) own.end();
    };
  }

  stats(windowMs: number): TrafficFigures & { windowMs: number; limit: RateLimit; clients: Record<string, TrafficFigures> } {
    const clients: Record<string, TrafficFigures> = {};
    for (const [peer, tally] of this.tallies) clients[peer] = tally.figures(windowMs);
    return { windowMs, ...this.all.figures(windowMs), limit: this.currentLimit, clients };
  }

  resetStats(): void {
    this.all = new Tally();
    this.tallies = new Map();
  }

  /** Stats cleared and the limit back to the one the server started with. */
  reset(): void {
    this.resetStats();
    this.limit = { ...this.defaultLimit };
  }

  private tallyOf(peer: string): Tally {
    let tally = this.tallies.get(peer);
    if (!tally) {
      tally = new Tally();
      this.tallies.set(peer, tally);
    }
    return tally;
  }
}
