// Labels without an order: a real, chargeable booking at a generic carrier, recorded with the user
// and the reason. Repeats under the same Idempotency-Key get the first answer (the dispatcher's
// replay), so one intended shipment is booked once. Tests read the bookings and make the next one
// come back without its label through /__sim/manual-labels.
import { findCarrierAccount } from "../../data/carriers/carrier-accounts.js";
import { manualLabelsOf, type ManualLabelBooking, type ManualLabelRecipient } from "../../data/carriers/manual-labels.js";
import { makePdf } from "../../data/documents/pdf.js";
import { HttpError, jsonReply, ok } from "../../http/reply.js";
import { publicRoute, tenantRoute, type Route } from "../../http/router.js";
import type { DevState } from "../../state.js";
import { objectBody } from "../../sim/control-body.js";
import { EU_COUNTRIES } from "../../../ui/stations/packing/logic/queue-zones.js";
import { bodyField, invalidBody } from "../orders/body-fields.js";
import { tenantWarehouse } from "./label-booking.js";

const MAX_WEIGHT_G = 70_000;
const MAX_REFERENCE_LENGTH = 35;
const MAX_TEXT_LENGTH = 200;

function optionalText(source: unknown, field: string): string | undefined {
  const value = bodyField(source, field);
  if (value === undefined || value === null) return undefined;
  if (typeof value !== "string") throw invalidBody(`${field} muss Text sein.`);
  const trimmed = value.trim();
  if (trimmed.length > MAX_TEXT_LENGTH) throw invalidBody(`${field} ist zu lang (höchstens ${MAX_TEXT_LENGTH} Zeichen).`);
  return trimmed === "" ? undefined : trimmed;
}

function requiredText(source: unknown, field: string, message: string): string {
  const value = optionalText(source, field);
  if (value === undefined) throw invalidBody(message);
  return value;
}

function positiveInteger(value: unknown): number | null {
  return typeof value === "number" && Number.isInteger(value) && value > 0 ? value : null;
}

function readRecipient(body: unknown): ManualLabelRecipient {
  const source = bodyField(body, "recipient");
  if (typeof source !== "object" || source === null || Array.isArray(source)) throw invalidBody("recipient fehlt.");
  const countryCode = requiredText(source, "countryCode", "Land als ISO-Code mit zwei Buchstaben angeben (z. B. DE).").toUpperCase();
  if (!/^[A-Z]{2}$/.test(countryCode)) throw invalidBody("Land als ISO-Code mit zwei Buchstaben angeben (z. B. DE).");
  if (!EU_COUNTRIES.has(countryCode)) throw invalidBody("Nur EU-Ziele: Zollsendungen brauchen einen Auftrag mit Positionen und Handelsrechnung.");
  const email = optionalText(source, "email");
  if (email !== undefined && !/^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(email)) throw invalidBody("E-Mail-Adresse ist ungültig.");
  const optional = (field: keyof ManualLabelRecipient) => {
    const value = optionalText(source, field);
    return value === undefined ? {} : { [field]: value };
  };
  return {
    name: requiredText(source, "name", "Empfängername ist erforderlich."),
    ...optional("company"),
    street: requiredText(source, "street", "Straße ist erforderlich."),
    ...optional("houseNumber"),
    postalCode: requiredText(source, "postalCode", "PLZ ist erforderlich."),
    city: requiredText(source, "city", "Ort ist erforderlich."),
    countryCode,
    ...optional("email"),
    ...optional("phone"),
  };
}

function readDimensions(body: unknown): ManualLabelBooking["dimensions"] {
  const source = bodyField(body, "dimensions");
  if (source === undefined || source === null) return null;
  const [lengthMm, widthMm, heightMm] = ["lengthMm", "widthMm", "heightMm"].map((side) => positiveInteger(bodyField(source, side)));
  if (lengthMm === null || widthMm === null || heightMm === null)
    throw invalidBody("Maße vollständig in Millimetern angeben oder alle drei Felder leer lassen.");
  return { lengthMm, widthMm, heightMm };
}

function readWeight(body: unknown): number {
  const weightG = positiveInteger(bodyField(body, "weightG"));
  if (weightG === null) throw invalidBody("Gewicht in Gramm angeben (mindestens 1 g).");
  if (weightG > MAX_WEIGHT_G) throw invalidBody("Höchstens 70 kg je Paket.");
  return weightG;
}

function readCarrier(body: unknown): string {
  const carrierCode = requiredText(body, "carrierCode", "Versender wählen.").toLowerCase();
  // DHL books through its own account system and has no generic path.
  if (carrierCode === "dhl") throw invalidBody("DHL bucht keine Labels ohne Auftrag.");
  return carrierCode;
}

/** A named account must be an active one of the tenant for that carrier. */
function readCredential(body: unknown, tenantId: string, carrierCode: string): string | null {
  const id = optionalText(body, "credentialId");
  if (id === undefined) return null;
  const account = findCarrierAccount(tenantId, id);
  if (!account || account.carrierCode !== carrierCode)
    throw new HttpError(404, `Kein ${carrierCode.toUpperCase()}-Zugang mit dieser ID.`, "CARRIER_CREDENTIAL_NOT_FOUND");
  if (!account.isActive) throw new HttpError(409, `${account.title} ist deaktiviert.`, "CARRIER_CREDENTIAL_INACTIVE");
  return account.id;
}

function readWarehouse(body: unknown, tenantId: string, state: DevState): string | null {
  const id = bodyField(body, "warehouseId");
  return id === undefined || id === null ? null : tenantWarehouse(state, tenantId, id, "warehouseId").id;
}

function labelDocument(booking: ManualLabelBooking): string {
  const { recipient } = booking;
  const lines = [
    booking.carrierCode.toUpperCase(),
    "Label ohne Auftrag",
    `Sendungsnummer: ${booking.trackingNumber}`,
    `Referenz: ${booking.reference}`,
    "Empfänger:",
    ...[
      recipient.name,
      recipient.company,
      [recipient.street, recipient.houseNumber].filter(Boolean).join(" "),
      `${recipient.postalCode} ${recipient.city}`,
      recipient.countryCode,
    ].filter((line): line is string => typeof line === "string" && line !== ""),
    `Gewicht: ${(booking.weightG / 1000).toFixed(3)} kg`,
  ];
  return makePdf({ widthMm: 103, heightMm: 150, lines, fontSize: 11 }).toString("base64");
}

export const MANUAL_LABEL_ROUTES: Route[] = [
  tenantRoute("POST", "/api/shipping/manual-labels", ({ state, tenantId, user, body }) => {
    const carrierCode = readCarrier(body);
    const credentialId = readCredential(body, tenantId, carrierCode);
    const warehouseId = readWarehouse(body, tenantId, state);
    const recipient = readRecipient(body);
    const weightG = readWeight(body);
    const dimensions = readDimensions(body);
    const reason = requiredText(body, "reason", "Grund angeben — jedes Label ohne Auftrag wird protokolliert.");
    const reference = optionalText(body, "reference");
    if (reference !== undefined && reference.length > MAX_REFERENCE_LENGTH) throw invalidBody("Referenz darf höchstens 35 Zeichen haben.");

    const store = manualLabelsOf(state.data);
    const n = store.bookings.length + 1;
    const labelMissing = store.nextLabelMissing;
    store.nextLabelMissing = false;
    const booking: ManualLabelBooking = {
      id: `manual-label-${n}`,
      tenantId,
      userId: user.id,
      carrierCode,
      credentialId,
      warehouseId,
      recipient,
      weightG,
      dimensions,
      reason,
      reference: reference ?? `ML-${String(n).padStart(5, "0")}`,
      trackingNumber: `${carrierCode.toUpperCase()}${String(90_000_000 + n)}`,
      labelMissing,
      createdAt: new Date(state.settings.now()).toISOString(),
    };
    store.bookings.push(booking);
    if (labelMissing) {
      throw new HttpError(502, "Sendung gebucht, aber der Versender hat kein Label geliefert.", "MANUAL_LABEL_MISSING", {
        trackingNumber: booking.trackingNumber,
      });
    }
    // The result stands beside `success`, as the real server sends it.
    return jsonReply(201, {
      success: true,
      id: booking.id,
      reference: booking.reference,
      trackingNumber: booking.trackingNumber,
      carrier: carrierCode,
      labelBase64: labelDocument(booking),
    });
  }),
];

export const MANUAL_LABEL_SIM_ROUTES: Route[] = [
  publicRoute("GET", "/__sim/manual-labels", ({ state }) => ok({ bookings: manualLabelsOf(state.data).bookings })),
  publicRoute("POST", "/__sim/manual-labels/next-label-missing", ({ state, body }) => {
    const missing = objectBody(body).missing;
    manualLabelsOf(state.data).nextLabelMissing = missing !== false;
    return ok({ nextLabelMissing: manualLabelsOf(state.data).nextLabelMissing });
  }),
];
