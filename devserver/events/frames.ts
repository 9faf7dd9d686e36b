// Server-sent-events text format: frames end with an empty line; lines starting
// with ":" are comments the client skips (used as keep-alive).
export function eventFrame(name: string, payload: unknown): string {
  // JSON.stringify never emits a raw line feed, so the payload is one data line.
  return `event: ${name}\ndata: ${JSON.stringify(payload)}\n\n`;
}

export function commentFrame(text: string): string {
  return `: ${text.replace(/\n/g, " ")}\n\n`;
}
