/** The readable text of a failure: native commands reject with a plain string, everything else with an Error. */
export function errorText(reason: unknown): string {
  if (reason instanceof Error) return reason.message;
  return typeof reason === "string" ? reason : String(reason);
}

/** The same failure as an Error value, so callers can always read `message`. */
export function asError(reason: unknown): Error {
  return reason instanceof Error ? reason : new Error(errorText(reason));
}
