import type { IncomingHttpHeaders } from "node:http";

/** One header's value as text (the first, when sent more than once). */
export function headerText(headers: IncomingHttpHeaders, name: string): string | undefined {
  const value = headers[name.toLowerCase()];
  return Array.isArray(value) ? value[0] : value;
}
