// Closing an order despite open points: the reasons offered, the record sent to the server, the
// protocol text, and the fallbacks that make sure an override is never lost silently.
import { ApiError } from "../../../core/api/error.js";
import type { IssueSeverity } from "../../../core/issues/logic/issue-report.js";
import type { OpenPoint } from "./pack-finish.js";

export const OVERRIDE_REASONS = Object.freeze([
  "Kunde wartet — Versandschluss läuft ab",
  "Drucker oder Waage gerade nicht verfügbar",
  "Dokument wird nachgereicht",
  "Angabe stimmt, System kennt sie nur nicht",
  "Sonstiges",
]);

export const OVERRIDE_LABEL_MAX = 300;
export const NOTE_NAME = "pack_override";

export interface OverrideChoice {
  reason: string;
  note: string;
}

/** Body of POST /api/orders/{id}/pack-overrides. */
export interface PackOverrideBody {
  points: { code: string; label: string; customs?: true }[];
  reason: string;
  note?: string;
}

export function overrideTouchesCustoms(points: readonly OpenPoint[]): boolean {
  return points.some((point) => point.customs === true);
}

export function packOverrideBody(points: readonly OpenPoint[], { reason, note }: OverrideChoice): PackOverrideBody {
  const entries = points.flatMap((point) => {
    const label = point.label.trim().slice(0, OVERRIDE_LABEL_MAX);
    if (!label) return [];
    return [{ code: point.id, label, ...(point.customs === true ? { customs: true as const } : {}) }];
  });
  const body: PackOverrideBody = { points: entries, reason: reason.trim() || "ohne Angabe" };
  if (note.trim()) body.note = note.trim();
  return body;
}

/** "Abschluss trotz offener Punkte: … · Grund: … · Notiz: … · {user} · {time}". */
export function overrideNote(points: readonly OpenPoint[], { reason, note }: OverrideChoice, user: string, time: Date): string {
  const labels = points.map((point) => point.label.trim()).filter(Boolean);
  const parts = [`Abschluss trotz offener Punkte: ${labels.length > 0 ? labels.join(" | ") : "—"}`, `Grund: ${reason.trim() || "—"}`];
  if (note.trim()) parts.push(`Notiz: ${note.trim()}`);
  parts.push(`${user.trim() || "unbekannt"} · ${time.toISOString()}`);
  return parts.join(" · ");
}

export const overrideDialogHint = (points: readonly OpenPoint[]): string =>
  overrideTouchesCustoms(points)
    ? "Betrifft ein Zolldokument: zusätzlich wird ein Problemfall angelegt, damit die Nacharbeit nicht verloren geht."
    : "Nichts hält dich auf — die Entscheidung wird aber am Auftrag festgehalten.";

/** Where the override ended up; "memory" is the session's last resort. */
export type OverrideStore = "record" | "note" | "issue" | "memory";

export interface OverrideCalls {
  postOverride: (body: PackOverrideBody) => Promise<unknown>;
  appendNote: (name: string, text: string) => Promise<unknown>;
  /** Builds and posts the issue (kind "override"); the severity is decided here. */
  createIssue: (severity: IssueSeverity, note: string) => Promise<unknown>;
  rememberInSession: (text: string) => void;
  log: (message: string) => void;
}

/** An older server without the record route answers 404 or 405: not stored, and nothing to log. */
function isMissingRoute(error: unknown): boolean {
  return error instanceof ApiError && (error.status === 404 || error.status === 405);
}

async function attempt(call: () => Promise<unknown>, what: string, log: (message: string) => void, quiet = (_: unknown) => false): Promise<boolean> {
  try {
    await call();
    return true;
  } catch (error) {
    if (!quiet(error)) log(`${what} failed: ${error instanceof Error ? error.message : String(error)}`);
    return false;
  }
}

/**
 * Records an override after the label was created: the record, else an order note, and an issue
 * when neither holds it or a customs point was overridden; when the issue fails too, the session
 * keeps the text. None of this touches the label. An answer that never arrived counts as not
 * stored: a protocol entry twice is better than none.
 */
export async function persistOverride(points: readonly OpenPoint[], choice: OverrideChoice, protocol: string, calls: OverrideCalls): Promise<OverrideStore[]> {
  const stored: OverrideStore[] = [];
  if (await attempt(() => calls.postOverride(packOverrideBody(points, choice)), "pack override record", calls.log, isMissingRoute)) stored.push("record");
  if (stored.length === 0 && (await attempt(() => calls.appendNote(NOTE_NAME, protocol), "pack override note", calls.log))) stored.push("note");
  const customs = overrideTouchesCustoms(points);
  if (stored.length === 0 || customs) {
    if (await attempt(() => calls.createIssue(customs ? "HIGH" : "LOW", protocol), "pack override issue", calls.log)) {
      stored.push("issue");
    } else {
      calls.rememberInSession(protocol);
      stored.push("memory");
    }
  }
  return stored;
}
