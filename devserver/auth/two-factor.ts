// Pending second-factor sign-ins: the password was right, the code is still due.
// A challenge is short-lived and ends with the first successful code; a code
// that was accepted once is never accepted again for the same user (RFC 6238 §5.2).
import { newToken } from "./tokens.js";

export const CHALLENGE_TTL_MS = 5 * 60_000;

interface Challenge {
  userId: string;
  expiresAt: number;
}

export class TwoFactorChallenges {
  private readonly challenges = new Map<string, Challenge>();
  private readonly lastUsedStep = new Map<string, number>();

  constructor(private readonly now: () => number) {}

  start(userId: string): string {
    const token = newToken();
    this.challenges.set(token, { userId, expiresAt: this.now() + CHALLENGE_TTL_MS });
    return token;
  }

  /** The user waiting behind a challenge token, or null when unknown or expired. */
  userOf(token: string | undefined): string | null {
    if (!token) return null;
    const challenge = this.challenges.get(token);
    if (!challenge) return null;
    if (challenge.expiresAt <= this.now()) {
      this.challenges.delete(token);
      return null;
    }
    return challenge.userId;
  }

  /** Ends the challenge if the code's time step is fresh for this user; false on a replayed code. */
  complete(token: string, userId: string, step: number): boolean {
    const last = this.lastUsedStep.get(userId);
    if (last !== undefined && step <= last) return false;
    this.lastUsedStep.set(userId, step);
    this.challenges.delete(token);
    return true;
  }

  clear(): void {
    this.challenges.clear();
    this.lastUsedStep.clear();
  }
}
