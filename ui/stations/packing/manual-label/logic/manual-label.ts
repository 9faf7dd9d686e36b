// A label without an order: which carrier accounts may book one, and the form's rules. The booking
// is real and chargeable, so everything is checked before it is sent and every problem is named.
import { EU_COUNTRIES } from "../../logic/queue-zones.js";

export interface ManualCarrierOption {
  credentialId: string;
  /** Lower case. */
  carrierCode: string;
  title: string;
}

export interface ManualAccount {
  id: string;
  carrierCode: string;
  title: string;
  isActive?: boolean;
}

/** DHL books through its own account system on the server and has no generic path. */
const EXCLUDED_CARRIER = "dhl";

/**
 * The active accounts other than DHL. A carrier reported down is left out: a chargeable booking
 * would hang there.
 */
export function manualCarrierOptions(accounts: readonly ManualAccount[], states: Readonly<Record<string, string>> = {}): ManualCarrierOption[] {
  return accounts
    .filter((account) => account.isActive === true)
    .map((account) => ({ credentialId: account.id.trim(), carrierCode: account.carrierCode.trim().toLowerCase(), title: account.title.trim() }))
    .filter((option) => option.credentialId !== "" && option.carrierCode !== "")
    .filter((option) => option.credentialId.toLowerCase() !== EXCLUDED_CARRIER && option.carrierCode !== EXCLUDED_CARRIER)
    .filter((option) => states[option.carrierCode] !== "down");
}

/** "GLS · GLS Hauptlager" */
export function manualCarrierLabel(option: ManualCarrierOption): string {
  return `${option.carrierCode.toUpperCase()} · ${option.title}`;
}

/** The dialog's fields as typed; numbers are still text. */
export interface ManualLabelForm {
  carrierCode: string;
  credentialId?: string;
  name: string;
  company?: string;
  street: string;
  houseNumber?: string;
  postalCode: string;
  city: string;
  countryCode: string;
  email?: string;
  phone?: string;
  weightG: string;
  lengthMm?: string;
  widthMm?: string;
  heightMm?: string;
  reason: string;
  reference?: string;
}

export type ManualLabelField =
  "carrierCode" | "name" | "street" | "postalCode" | "city" | "countryCode" | "weightG" | "dimensions" | "reason" | "reference" | "email";

export const MANUAL_LABEL_ERRORS = {
  carrierCode: "Versender wählen.",
  name: "Empfängername ist erforderlich.",
  street: "Straße ist erforderlich.",
  postalCode: "PLZ ist erforderlich.",
  city: "Ort ist erforderlich.",
  countryFormat: "Land als ISO-Code mit zwei Buchstaben angeben (z. B. DE).",
  countryOutsideEu: "Nur EU-Ziele: Zollsendungen brauchen einen Auftrag mit Positionen und Handelsrechnung.",
  weightMissing: "Gewicht in Gramm angeben (mindestens 1 g).",
  weightTooHigh: "Höchstens 70 kg je Paket.",
  dimensions: "Maße vollständig in Millimetern angeben oder alle drei Felder leer lassen.",
  reason: "Grund angeben — jedes Label ohne Auftrag wird protokolliert.",
  reference: "Referenz darf höchstens 35 Zeichen haben.",
  email: "E-Mail-Adresse ist ungültig.",
} as const;

export const MAX_WEIGHT_G = 70_000;
export const MAX_REFERENCE_LENGTH = 35;

/** The recipient as sent: the form's address fields, trimmed. */
export type ManualLabelRecipient = Pick<
  ManualLabelForm,
  "name" | "company" | "street" | "houseNumber" | "postalCode" | "city" | "countryCode" | "email" | "phone"
>;

export interface ManualLabelBody {
  carrierCode: string;
  recipient: ManualLabelRecipient;
  weightG: number;
  dimensions?: { lengthMm: number; widthMm: number; heightMm: number };
  reason: string;
  reference?: string;
  credentialId?: string;
  warehouseId?: string;
}

export type ManualLabelErrors = Partial<Record<ManualLabelField, string>>;

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

function trimmed(value: string | null | undefined): string {
  return (value ?? "").trim();
}

/** The non-blank trimmed text under `key`, or nothing: optional texts are sent only when given. */
function optional<K extends string>(key: K, value: string | null | undefined): Partial<Record<K, string>> {
  const text = trimmed(value);
  return text === "" ? {} : ({ [key]: text } as Record<K, string>);
}

/** A typed number rounded to a whole unit; NaN when nothing readable was typed. */
function wholeNumber(value: string | null | undefined): number {
  const text = trimmed(value).replace(",", ".");
  return text === "" ? Number.NaN : Math.round(Number(text));
}

function countryProblem(code: string): string | null {
  if (!/^[A-Z]{2}$/.test(code)) return MANUAL_LABEL_ERRORS.countryFormat;
  return EU_COUNTRIES.has(code) ? null : MANUAL_LABEL_ERRORS.countryOutsideEu;
}

function weightProblem(grams: number): string | null {
  if (!(grams > 0)) return MANUAL_LABEL_ERRORS.weightMissing;
  return grams > MAX_WEIGHT_G ? MANUAL_LABEL_ERRORS.weightTooHigh : null;
}

/** All three sides in whole mm, none at all, or a problem. */
function readDimensions(form: ManualLabelForm): { dimensions: ManualLabelBody["dimensions"] } | { problem: string } {
  const sides = [form.lengthMm, form.widthMm, form.heightMm];
  const given = sides.filter((side) => trimmed(side) !== "");
  if (given.length === 0) return { dimensions: undefined };
  const [lengthMm, widthMm, heightMm] = sides.map(wholeNumber);
  if (given.length < sides.length || ![lengthMm, widthMm, heightMm].every((side) => side > 0)) return { problem: MANUAL_LABEL_ERRORS.dimensions };
  return { dimensions: { lengthMm, widthMm, heightMm } };
}

/** The booking request, or every problem of the form by field. */
export function manualLabelBody(form: ManualLabelForm, warehouseId: string | null): { body: ManualLabelBody } | { errors: ManualLabelErrors } {
  const countryCode = trimmed(form.countryCode).toUpperCase();
  const weightG = wholeNumber(form.weightG);
  const dimensions = readDimensions(form);
  const email = trimmed(form.email);
  const problems: Record<ManualLabelField, string | null> = {
    carrierCode: trimmed(form.carrierCode) === "" ? MANUAL_LABEL_ERRORS.carrierCode : null,
    name: trimmed(form.name) === "" ? MANUAL_LABEL_ERRORS.name : null,
    street: trimmed(form.street) === "" ? MANUAL_LABEL_ERRORS.street : null,
    postalCode: trimmed(form.postalCode) === "" ? MANUAL_LABEL_ERRORS.postalCode : null,
    city: trimmed(form.city) === "" ? MANUAL_LABEL_ERRORS.city : null,
    countryCode: countryProblem(countryCode),
    weightG: weightProblem(weightG),
    dimensions: "problem" in dimensions ? dimensions.problem : null,
    reason: trimmed(form.reason) === "" ? MANUAL_LABEL_ERRORS.reason : null,
    reference: trimmed(form.reference).length > MAX_REFERENCE_LENGTH ? MANUAL_LABEL_ERRORS.reference : null,
    email: email !== "" && !EMAIL.test(email) ? MANUAL_LABEL_ERRORS.email : null,
  };
  const errors = Object.fromEntries(Object.entries(problems).filter(([, problem]) => problem !== null)) as ManualLabelErrors;
  if (Object.keys(errors).length > 0 || "problem" in dimensions) return { errors };

  const recipient: ManualLabelRecipient = {
    name: trimmed(form.name),
    ...optional("company", form.company),
    street: trimmed(form.street),
    ...optional("houseNumber", form.houseNumber),
    postalCode: trimmed(form.postalCode),
    city: trimmed(form.city),
    countryCode,
    ...optional("email", form.email),
    ...optional("phone", form.phone),
  };
  return {
    body: {
      carrierCode: trimmed(form.carrierCode).toLowerCase(),
      recipient,
      weightG,
      ...(dimensions.dimensions ? { dimensions: dimensions.dimensions } : {}),
      reason: trimmed(form.reason),
      ...optional("reference", form.reference),
      ...optional("credentialId", form.credentialId),
      ...optional("warehouseId", warehouseId),
    },
  };
}

/** The server booked the shipment but delivered no label. */
export const LABEL_MISSING_CODE = "MANUAL_LABEL_MISSING";

/**
 * What a failed booking means for the shipment. "booked": it exists without a label. "unknown":
 * the answer never arrived or could not be read (a time-out, a dropped connection, a server
 * error after sending), so it may exist. "refused": the server said no, nothing was booked.
 */
export type BookingFailure = "refused" | "booked" | "unknown";

const UNKNOWN_OUTCOME_CODES = new Set(["OUTCOME_UNKNOWN", "NETWORK", "TIMEOUT", "UNREADABLE_ANSWER"]);

export function bookingFailure(error: unknown): BookingFailure {
  const { status, code } = typeof error === "object" && error !== null ? (error as { status?: unknown; code?: unknown }) : {};
  if (code === LABEL_MISSING_CODE) return "booked";
  if (typeof code === "string" && UNKNOWN_OUTCOME_CODES.has(code)) return "unknown";
  return typeof status === "number" && status >= 500 ? "unknown" : "refused";
}

/** The tracking number an error payload carries, if any. */
export function payloadTrackingNumber(payload: unknown): string | null {
  if (typeof payload !== "object" || payload === null) return null;
  const value = (payload as { trackingNumber?: unknown }).trackingNumber;
  return typeof value === "string" && value.trim() !== "" ? value.trim() : null;
}

export interface ManualLabelResult {
  id: string | null;
  reference: string | null;
  trackingNumber: string | null;
  carrier: string | null;
  labelBase64: string | null;
}

function answerText(value: unknown): string | null {
  return typeof value === "string" && value.trim() !== "" ? value.trim() : null;
}

/** The booking answer's `data`, read tolerantly. */
export function readManualLabelResult(data: unknown): ManualLabelResult {
  const source = typeof data === "object" && data !== null ? (data as Record<string, unknown>) : {};
  return {
    id: answerText(source.id),
    reference: answerText(source.reference),
    trackingNumber: answerText(source.trackingNumber),
    carrier: answerText(source.carrier),
    labelBase64: answerText(source.labelBase64),
  };
}

/** "Label gebucht · {tracking number, else reference}" */
export function bookedToastText(result: ManualLabelResult): string {
  const shown = result.trackingNumber ?? result.reference;
  return shown ? `Label gebucht · ${shown}` : "Label gebucht";
}
