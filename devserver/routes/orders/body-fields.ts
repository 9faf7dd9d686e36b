// Fields of the small JSON bodies of the hold and skip routes; a malformed field is a 400.
import { HttpError } from "../../http/reply.js";

const MAX_NOTE_LENGTH = 1000;

export const invalidBody = (message: string) => new HttpError(400, message, "VALIDATION_ERROR");

export function bodyField(body: unknown, name: string): unknown {
  return typeof body === "object" && body !== null && !Array.isArray(body) ? (body as Record<string, unknown>)[name] : undefined;
}

/** The trimmed `note`, null when none or a blank one was given; refused when not text or too long. */
export function optionalNote(body: unknown): string | null {
  const value = bodyField(body, "note");
  if (value === undefined || value === null) return null;
  if (typeof value !== "string") throw invalidBody("note muss Text sein.");
  const note = value.trim();
  if (note.length > MAX_NOTE_LENGTH) throw invalidBody(`Notiz ist zu lang (höchstens ${MAX_NOTE_LENGTH} Zeichen).`);
  return note === "" ? null : note;
}
