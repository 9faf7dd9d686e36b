// Deadlines in the pack queue: one bucket definition serves the quick filters, the row colours and
// the sort, and one duration text serves countdowns and ages.

export type DueBucket = "over" | "soon" | "today" | "later" | "none";

const MINUTE_MS = 60_000;
const HOUR_MS = 3_600_000;
const SOON_MS = 4 * HOUR_MS;

/** The bucket of a deadline at `now`: overdue, within 4 h, by the end of the local day, later, or none. */
export function dueBucket(deadline: number | null, now: number): DueBucket {
  if (deadline === null) return "none";
  const left = deadline - now;
  if (left < 0) return "over";
  if (left < SOON_MS) return "soon";
  return deadline <= endOfLocalDay(now) ? "today" : "later";
}

// The list asks for the same `now` thousands of times per draw; the end of its day is kept.
let endOfDayFor = { now: NaN, end: NaN };

/** 23:59:59.999 local time on the day of `now`. */
function endOfLocalDay(now: number): number {
  if (endOfDayFor.now !== now) {
    const end = new Date(now);
    end.setHours(23, 59, 59, 999);
    endOfDayFor = { now, end: end.getTime() };
  }
  return endOfDayFor.end;
}

/**
 * A span as "{m} min", "{h} h {m} min" or "{d} T {h} h". It is rounded to the smallest unit
 * shown before splitting, so 59.6 minutes read "1 h", never "60 min" or "1 h 60 min".
 */
export function durationText(spanMs: number): string {
  const span = Math.abs(spanMs);
  const minutes = Math.max(1, Math.round(span / MINUTE_MS));
  if (minutes < 60) return `${minutes} min`;
  if (minutes < 24 * 60) {
    const rest = minutes % 60;
    return rest === 0 ? `${Math.floor(minutes / 60)} h` : `${Math.floor(minutes / 60)} h ${rest} min`;
  }
  const hours = Math.round(span / HOUR_MS);
  const restHours = hours % 24;
  return restHours === 0 ? `${Math.floor(hours / 24)} T` : `${Math.floor(hours / 24)} T ${restHours} h`;
}

export function countdownText(deadline: number, now: number): string {
  const left = deadline - now;
  return left < 0 ? `seit ${durationText(left)} überfällig` : `in ${durationText(left)}`;
}

/** The age of an order without deadline. */
export function ageText(createdAt: number, now: number): string {
  return `seit ${durationText(now - createdAt)}`;
}

/** A server timestamp as an instant in ms; null when unparsable. Offsets count, so mixed zones compare correctly. */
export function instantOf(value: unknown): number | null {
  if (typeof value !== "string" || value.trim() === "") return null;
  const ms = Date.parse(value);
  return Number.isNaN(ms) ? null : ms;
}

/**
 * The later of two server timestamps, keeping the server's own text so it can be sent back as
 * `updatedSince`. They are compared as instants: "…T10:00:00+02:00" is earlier than "…T09:00:00Z".
 * An unparsable candidate never moves the watermark.
 */
export function laterTimestamp(current: string | null, candidate: unknown): string | null {
  const candidateMs = instantOf(candidate);
  if (candidateMs === null) return current;
  const currentMs = instantOf(current);
  return currentMs === null || candidateMs > currentMs ? (candidate as string) : current;
}
