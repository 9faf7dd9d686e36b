// Reading the JSON bodies of the test controls; a malformed one is a 422.
import { HttpError } from "../http/reply.js";

export function objectBody(body: unknown): Record<string, unknown> {
  if (body === undefined) return {};
  if (typeof body !== "object" || body === null || Array.isArray(body)) {
    throw new HttpError(422, "body must be a JSON object", "INVALID_REQUEST");
  }
  return body as Record<string, unknown>;
}

export function positiveInteger(value: unknown, name: string): number | undefined {
  if (value === undefined) return undefined;
  if (typeof value !== "number" || !Number.isInteger(value) || value < 1) {
    throw new HttpError(422, `${name} must be a positive integer`, "INVALID_REQUEST");
  }
  return value;
}
