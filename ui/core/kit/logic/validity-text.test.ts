import { describe, expect, it } from "vitest";
import { validityText, type ValidityFacts } from "./validity-text.js";

describe("a control's problem in German", () => {
  it.each<[string, ValidityFacts, string | null]>([
    ["valid", { type: "text" }, null],
    ["empty text", { type: "text", valueMissing: true }, "Bitte ausfüllen."],
    ["empty select", { type: "select-one", valueMissing: true }, "Bitte auswählen."],
    ["unticked required box", { type: "checkbox", valueMissing: true }, "Bitte bestätigen."],
    ["not an e-mail address", { type: "email", typeMismatch: true }, "Bitte eine gültige E-Mail-Adresse eingeben."],
    ["not an address", { type: "url", typeMismatch: true }, "Bitte eine vollständige Adresse eingeben (z. B. https://wms.example.de)."],
    ["letters in a number field", { type: "number", badInput: true }, "Bitte eine Zahl eingeben."],
    ["below the minimum", { type: "number", rangeUnderflow: true, min: "1" }, "Mindestens 1."],
    ["above the maximum", { type: "number", rangeOverflow: true, max: "99" }, "Höchstens 99."],
    ["a fraction where whole numbers count", { type: "number", stepMismatch: true }, "Bitte eine ganze Zahl eingeben."],
    ["too short", { type: "text", tooShort: true, minLength: 6 }, "Mindestens 6 Zeichen."],
    ["pattern without hint", { type: "text", patternMismatch: true }, "Bitte im richtigen Format eingeben."],
    ["the control's own hint words every failure", { type: "text", valueMissing: true, hint: "Bitte einen Grund angeben." }, "Bitte einen Grund angeben."],
    ["a hint alone is no failure", { type: "text", hint: "Bitte einen Grund angeben." }, null],
    ["the view's own message", { type: "text", customError: true, customMessage: "Lagerplatz unbekannt." }, "Lagerplatz unbekannt."],
  ])("%s", (_name, facts, text) => {
    expect(validityText(facts)).toBe(text);
  });
});
