// Shortening one line of text to a width: whole when it fits, else cut after a character and
// ended with "…". The measure is given, so the rule runs without a page.

export const ELLIPSIS = "…";

/** `text` as it fits into `room` pixels; at least the ellipsis when nothing else fits. */
export function fitText(text: string, room: number, measure: (text: string) => number): string {
  if (measure(text) <= room) return text;
  const chars = [...text];
  const cut = (kept: number) => chars.slice(0, kept).join("").trimEnd() + ELLIPSIS;
  // The longest start that fits with its ellipsis: widths grow with every character kept.
  let low = 0;
  let high = chars.length - 1;
  while (low < high) {
    const kept = Math.ceil((low + high) / 2);
    if (measure(cut(kept)) <= room) low = kept;
    else high = kept - 1;
  }
  return cut(low);
}
