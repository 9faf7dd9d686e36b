// Brute-force protection for sign-in: an account is locked after repeated failures,
// and one client address may try only so often in a short time, whatever the account.
export interface SignInLimits {
  failuresBeforeLock: number;
  lockMs: number;
  attemptsPerClient: number;
  clientWindowMs: number;
}

export const SIGN_IN_LIMITS: SignInLimits = {
  failuresBeforeLock: 5,
  lockMs: 15 * 60_000,
  attemptsPerClient: 10,
  clientWindowMs: 60_000,
};

export class SignInGuard {
  private readonly failures = new Map<string, number>();
  private readonly lockedUntil = new Map<string, number>();
  private readonly attempts = new Map<string, number[]>();

  constructor(
    private readonly now: () => number,
    private readonly limits: SignInLimits = SIGN_IN_LIMITS,
  ) {}

  /** Records one attempt of a client; false when it has used up its attempts for now. */
  admitAttempt(peer: string): boolean {
    const now = this.now();
    const recent = (this.attempts.get(peer) ?? []).filter((t) => now - t < this.limits.clientWindowMs);
    if (recent.length >= this.limits.attemptsPerClient) {
      this.attempts.set(peer, recent);
      return false;
    }
    recent.push(now);
    this.attempts.set(peer, recent);
    return true;
  }

  isLocked(userId: string): boolean {
    const until = this.lockedUntil.get(userId);
    if (until === undefined) return false;
    if (until > this.now()) return true;
    this.lockedUntil.delete(userId);
    return false;
  }

  /** Counts a failed password or code; returns true when this failure locked the account. */
  recordFailure(userId: string): boolean {
    const count = (this.failures.get(userId) ?? 0) + 1;
    if (count < this.limits.failuresBeforeLock) {
      this.failures.set(userId, count);
      return false;
    }
    this.failures.delete(userId);
    this.lockedUntil.set(userId, this.now() + this.limits.lockMs);
    return true;
  }

  recordSuccess(userId: string): void {
    this.failures.delete(userId);
  }

  clear(): void {
    this.failures.clear();
    this.lockedUntil.clear();
    this.attempts.clear();
  }
}
