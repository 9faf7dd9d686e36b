// How the shell names the session's user.

function text(value: unknown): string | null {
  return typeof value === "string" && value.trim() !== "" ? value : null;
}

/** The user badge: e-mail, else name. */
export function userLabel(user: Record<string, unknown>): string {
  return text(user.email) ?? text(user.name) ?? "";
}
