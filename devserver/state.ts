// Everything the simulated server knows, in one object that a reset puts back to
// the seed: demo data, sessions, sign-in counters, idempotency keys, faults, traffic
// figures and open event streams.
import { SessionStore } from "./auth/sessions.js";
import { SignInGuard, SIGN_IN_LIMITS, type SignInLimits } from "./auth/sign-in-guard.js";
import { DEMO_TOTP_SECRET } from "./auth/totp.js";
import { TwoFactorChallenges } from "./auth/two-factor.js";
import { seed, type DemoData } from "./data/seed.js";
import { EventHub, KEEP_ALIVE_MS, type EmitOptions } from "./events/hub.js";
import { IdempotencyStore } from "./http/idempotency.js";
import { DEFAULT_RATE_LIMIT, TrafficMonitor, type RateLimit } from "./http/traffic.js";
import { FaultTable } from "./sim/faults.js";

export interface DevSettings {
  demoPassword: string;
  totpSecret: string;
  rateLimit: RateLimit;
  signInLimits: SignInLimits;
  keepAliveMs: number;
  now: () => number;
  /** Generated open orders added to the demo tenant's hand-written ones (0: only those). */
  crowdOrders: number;
}

export const DEMO_PASSWORD = "demo1234";
export const DEMO_CROWD_ORDERS = 300;

export function defaultSettings(): DevSettings {
  return {
    demoPassword: DEMO_PASSWORD,
    totpSecret: DEMO_TOTP_SECRET,
    rateLimit: DEFAULT_RATE_LIMIT,
    signInLimits: SIGN_IN_LIMITS,
    keepAliveMs: KEEP_ALIVE_MS,
    now: Date.now,
    crowdOrders: DEMO_CROWD_ORDERS,
  };
}

export class DevState {
  data: DemoData;
  readonly sessions = new SessionStore();
  readonly twoFactor: TwoFactorChallenges;
  readonly signInGuard: SignInGuard;
  readonly idempotency = new IdempotencyStore();
  readonly faults = new FaultTable();
  readonly traffic: TrafficMonitor;
  readonly events: EventHub;

  constructor(readonly settings: DevSettings) {
    this.data = seed(settings);
    this.twoFactor = new TwoFactorChallenges(settings.now);
    this.signInGuard = new SignInGuard(settings.now, settings.signInLimits);
    this.traffic = new TrafficMonitor(settings.now, settings.rateLimit);
    this.events = new EventHub((token) => {
      const session = this.sessions.get(token);
      return session ? session.tenantId : undefined;
    }, settings.keepAliveMs);
  }

  /** Broadcasts a WMS event to the open event streams (of one tenant when given). */
  emitEvent(name: string, data: Record<string, unknown> = {}, options: EmitOptions = {}): number {
    return this.events.emit(name, data, options);
  }

  reset(): void {
    this.data = seed(this.settings);
    this.sessions.clear();
    this.twoFactor.clear();
    this.signInGuard.clear();
    this.idempotency.clear();
    this.faults.clear();
    this.traffic.reset();
    this.events.reset();
  }
}
