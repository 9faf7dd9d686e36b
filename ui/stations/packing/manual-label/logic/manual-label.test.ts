import { describe, expect, it } from "vitest";
import {
  bookedToastText,
  bookingFailure,
  MANUAL_LABEL_ERRORS as E,
  manualCarrierLabel,
  manualCarrierOptions,
  manualLabelBody,
  payloadTrackingNumber,
  readManualLabelResult,
  type ManualLabelForm,
} from "./manual-label.js";

const FORM: ManualLabelForm = {
  carrierCode: "gls",
  credentialId: "cred-gls",
  name: " Erika Muster ",
  company: "  ",
  street: "Hauptstraße",
  houseNumber: "5a",
  postalCode: "10115",
  city: "Berlin",
  countryCode: "de",
  email: "",
  phone: " ",
  weightG: "1200.4",
  lengthMm: "",
  widthMm: "",
  heightMm: "",
  reason: " Ersatzteil zu Reklamation 4711 ",
  reference: "",
};

describe("manualCarrierOptions", () => {
  const SYNTHETIC_DHL = { id: "dhl", carrierCode: "dhl", title: "" };
  const GLS = { id: "cred-gls", carrierCode: "GLS", title: "GLS Hauptlager", isActive: true };
  const JUMINGO_INACTIVE = { id: "cred-jum", carrierCode: "jumingo", title: "Jumingo", isActive: false };
  const DHL_ACCOUNT = { id: "cred-dhl", carrierCode: "dhl", title: "DHL Geschäftskunde", isActive: true };
  const PAKAJO = { id: "cred-pak", carrierCode: "pakajo", title: "Pakajo", isActive: true };

  it("offers the active accounts other than DHL, codes lower-cased", () => {
    expect(manualCarrierOptions([SYNTHETIC_DHL, GLS, JUMINGO_INACTIVE, DHL_ACCOUNT])).toEqual([
      { credentialId: "cred-gls", carrierCode: "gls", title: "GLS Hauptlager" },
    ]);
  });

  it("leaves out a carrier reported down, keeps a slow one", () => {
    expect(manualCarrierOptions([GLS, PAKAJO], { gls: "down", pakajo: "degraded" }).map((option) => option.carrierCode)).toEqual(["pakajo"]);
  });

  it("labels an option with the code upper-cased and the title", () => {
    expect(manualCarrierLabel({ credentialId: "x", carrierCode: "gls", title: "GLS Hauptlager" })).toBe("GLS · GLS Hauptlager");
  });
});

describe("manualLabelBody", () => {
  it("builds the trimmed body, leaving out blank optional texts and the dimensions when none are given", () => {
    expect(manualLabelBody(FORM, "wh-1")).toEqual({
      body: {
        carrierCode: "gls",
        recipient: { name: "Erika Muster", street: "Hauptstraße", houseNumber: "5a", postalCode: "10115", city: "Berlin", countryCode: "DE" },
        weightG: 1200,
        reason: "Ersatzteil zu Reklamation 4711",
        credentialId: "cred-gls",
        warehouseId: "wh-1",
      },
    });
  });

  it("sends every optional field that is given, dimensions rounded to whole millimetres", () => {
    const result = manualLabelBody(
      { ...FORM, company: " ACME ", email: " a@b.de ", phone: "0301234", lengthMm: "300.6", widthMm: "200", heightMm: "99,5", reference: " R-1 " },
      null,
    );
    expect(result).toMatchObject({
      body: {
        recipient: { company: "ACME", email: "a@b.de", phone: "0301234" },
        dimensions: { lengthMm: 301, widthMm: 200, heightMm: 100 },
        reference: "R-1",
      },
    });
    expect("body" in result && "warehouseId" in result.body).toBe(false);
  });

  it("lists every problem of an empty form at once", () => {
    const empty: ManualLabelForm = { carrierCode: "", name: "", street: "", postalCode: "", city: "", countryCode: "", weightG: "", reason: "" };
    expect(manualLabelBody(empty, "wh-1")).toEqual({
      errors: {
        carrierCode: E.carrierCode,
        name: E.name,
        street: E.street,
        postalCode: E.postalCode,
        city: E.city,
        countryCode: E.countryFormat,
        weightG: E.weightMissing,
        reason: E.reason,
      },
    });
  });

  it.each<[string, Partial<ManualLabelForm>, Record<string, string> | null]>([
    ["country ch is not in the EU", { countryCode: "ch" }, { countryCode: E.countryOutsideEu }],
    ["country at is upper-cased and passes", { countryCode: " at " }, null],
    ["a three-letter country", { countryCode: "DEU" }, { countryCode: E.countryFormat }],
    ["weight 0.4 rounds to 0", { weightG: "0.4" }, { weightG: E.weightMissing }],
    ["weight 0.5 rounds to 1 g", { weightG: "0.5" }, null],
    ["weight not a number", { weightG: "schwer" }, { weightG: E.weightMissing }],
    ["weight 70 000 g passes", { weightG: "70000" }, null],
    ["weight 70 001 g", { weightG: "70001" }, { weightG: E.weightTooHigh }],
    ["only the length given", { lengthMm: "300" }, { dimensions: E.dimensions }],
    ["a side of 0", { lengthMm: "300", widthMm: "0", heightMm: "100" }, { dimensions: E.dimensions }],
    ["a negative side", { lengthMm: "300", widthMm: "-2", heightMm: "100" }, { dimensions: E.dimensions }],
    ["reference of 35 characters", { reference: "x".repeat(35) }, null],
    ["reference of 36 characters", { reference: "x".repeat(36) }, { reference: E.reference }],
    ["e-mail without a dot in the domain", { email: "a@b" }, { email: E.email }],
    ["e-mail with a blank", { email: "a b@c.de" }, { email: E.email }],
    ["e-mail without local part", { email: "@c.de" }, { email: E.email }],
    ["blank reason", { reason: "   " }, { reason: E.reason }],
  ])("%s", (_name, change, expectedErrors) => {
    const result = manualLabelBody({ ...FORM, ...change }, "wh-1");
    if (expectedErrors === null) expect(result).toHaveProperty("body");
    else expect(result).toEqual({ errors: expectedErrors });
  });

  it("sends an accepted country upper-cased", () => {
    expect(manualLabelBody({ ...FORM, countryCode: "at" }, null)).toMatchObject({ body: { recipient: { countryCode: "AT" } } });
  });
});

describe("bookingFailure", () => {
  it.each([
    [{ status: 422, code: "MANUAL_LABEL_MISSING" }, "booked"],
    [{ status: 0, code: "OUTCOME_UNKNOWN" }, "unknown"],
    [{ status: 0, code: "NETWORK" }, "unknown"],
    [{ status: 200, code: "UNREADABLE_ANSWER" }, "unknown"],
    [{ status: 502 }, "unknown"],
    [{ status: 500, code: "INTERNAL_ERROR" }, "unknown"],
    [{ status: 400, code: "VALIDATION_ERROR" }, "refused"],
    [{ status: 409, code: "CARRIER_REFUSED" }, "refused"],
    [{ status: 0, code: "IDEMPOTENCY_KEY_REQUIRED" }, "refused"],
    [new Error("plain"), "refused"],
  ])("%j → %s", (error, expected) => {
    expect(bookingFailure(error)).toBe(expected);
  });
});

describe("answers", () => {
  it("reads the tracking number of an error payload", () => {
    expect(payloadTrackingNumber({ trackingNumber: " 00340434 " })).toBe("00340434");
    expect(payloadTrackingNumber({ trackingNumber: "" })).toBeNull();
    expect(payloadTrackingNumber(undefined)).toBeNull();
  });

  it("reads the booking answer and names the tracking number, else the reference, in the toast", () => {
    const result = readManualLabelResult({ success: true, id: "ml-1", reference: "ML-1", trackingNumber: "", carrier: "gls", labelBase64: "JVBERi0=" });
    expect(result).toEqual({ id: "ml-1", reference: "ML-1", trackingNumber: null, carrier: "gls", labelBase64: "JVBERi0=" });
    expect(bookedToastText(result)).toBe("Label gebucht · ML-1");
    expect(bookedToastText({ ...result, trackingNumber: "T-9" })).toBe("Label gebucht · T-9");
  });
});
