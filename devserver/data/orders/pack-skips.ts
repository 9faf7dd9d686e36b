// Pack skips: a packer passed an order over at the packing table ("Nächster Auftrag"). The queue
// flags orders skipped repeatedly within the last 30 days.
export interface PackSkip {
  tenantId: string;
  orderId: string;
  userId: string;
  note: string | null;
  skippedAt: string;
}

export const SKIP_WINDOW_MS = 30 * 24 * 60 * 60 * 1000;

export interface SkipCount {
  orderId: string;
  skipCount: number;
  lastSkippedAt: string;
}

/** Skips of one tenant since `now` − 30 days, counted per order (first skipped first). */
export function skipCounts(skips: readonly PackSkip[], tenantId: string, now: number): SkipCount[] {
  const counts = new Map<string, SkipCount>();
  for (const skip of skips) {
    if (skip.tenantId !== tenantId || Date.parse(skip.skippedAt) < now - SKIP_WINDOW_MS) continue;
    const count = counts.get(skip.orderId);
    if (!count) counts.set(skip.orderId, { orderId: skip.orderId, skipCount: 1, lastSkippedAt: skip.skippedAt });
    else {
      count.skipCount++;
      if (skip.skippedAt > count.lastSkippedAt) count.lastSkippedAt = skip.skippedAt;
    }
  }
  return [...counts.values()];
}
