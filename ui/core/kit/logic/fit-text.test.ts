import { describe, expect, it } from "vitest";
import { fitText } from "./fit-text.js";

/** Ten pixels a character, as a monospace font would measure. */
const mono = (text: string) => [...text].length * 10;

describe("fitText", () => {
  it.each([
    ["fits exactly", "Regalplatz", 100, "Regalplatz"],
    ["one pixel short", "Regalplatz", 99, "Regalpla…"],
    ["no space before the ellipsis", "Standard-RS232 (empfohlen)", 150, "Standard-RS232…"],
    ["characters beyond the basic plane count once", "Etikett ⎙ 📅 drucken", 120, "Etikett ⎙ 📅…"],
    ["room for the ellipsis only", "Kein Port", 15, "…"],
    ["no room at all", "Kein Port", 0, "…"],
    ["empty text", "", 0, ""],
  ])("%s", (_case, text, room, fitted) => {
    expect(fitText(text, room, mono)).toBe(fitted);
    expect(mono(fitText(text, room, mono))).toBeLessThanOrEqual(Math.max(room, 10));
  });
});
