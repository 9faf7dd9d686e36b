// The German text for a form control that fails its constraints. The engines word their own
// messages in the system language ("Fill out this field"); the kit shows these instead.

/** The flags of a control's ValidityState that the kit words, and what it needs to word them. */
export interface ValidityFacts {
  valueMissing?: boolean;
  typeMismatch?: boolean;
  badInput?: boolean;
  rangeUnderflow?: boolean;
  rangeOverflow?: boolean;
  stepMismatch?: boolean;
  tooShort?: boolean;
  tooLong?: boolean;
  patternMismatch?: boolean;
  customError?: boolean;
  /** The control's `type` ("email", "url", "number", "checkbox", "select-one", …). */
  type: string;
  min?: string;
  max?: string;
  minLength?: number;
  maxLength?: number;
  /** A custom error set by the view (German already). */
  customMessage?: string;
  /** The control's own hint (`data-invalid-hint`), which words every failure of it. */
  hint?: string;
}

const MISSING: Readonly<Record<string, string>> = {
  checkbox: "Bitte bestätigen.",
  radio: "Bitte eine Möglichkeit wählen.",
  "select-one": "Bitte auswählen.",
  "select-multiple": "Bitte auswählen.",
};

const MISMATCH: Readonly<Record<string, string>> = {
  email: "Bitte eine gültige E-Mail-Adresse eingeben.",
  url: "Bitte eine vollständige Adresse eingeben (z. B. https://wms.example.de).",
};

/** The German message, or null for a valid control. */
export function validityText(facts: ValidityFacts): string | null {
  if (facts.customError) return facts.customMessage || "Bitte prüfen.";
  if (!isInvalid(facts)) return null;
  if (facts.hint) return facts.hint;
  if (facts.badInput) return facts.type === "number" ? "Bitte eine Zahl eingeben." : "Bitte prüfen.";
  if (facts.valueMissing) return MISSING[facts.type] ?? "Bitte ausfüllen.";
  if (facts.typeMismatch) return MISMATCH[facts.type] ?? "Bitte im richtigen Format eingeben.";
  if (facts.rangeUnderflow) return `Mindestens ${facts.min}.`;
  if (facts.rangeOverflow) return `Höchstens ${facts.max}.`;
  if (facts.stepMismatch) return "Bitte eine ganze Zahl eingeben.";
  if (facts.tooShort) return `Mindestens ${facts.minLength} Zeichen.`;
  if (facts.tooLong) return `Höchstens ${facts.maxLength} Zeichen.`;
  return "Bitte im richtigen Format eingeben.";
}

function isInvalid(facts: ValidityFacts): boolean {
  const { valueMissing, typeMismatch, badInput, rangeUnderflow, rangeOverflow, stepMismatch, tooShort, tooLong, patternMismatch } = facts;
  return Boolean(valueMissing || typeMismatch || badInput || rangeUnderflow || rangeOverflow || stepMismatch || tooShort || tooLong || patternMismatch);
}
