import { describe, expect, it } from "vitest";
import {
  avoidDisrupted,
  carrierState,
  incidentBody,
  incidentFor,
  incidentHint,
  overallState,
  readCarrierStatus,
  type Incident,
  type IncidentForm,
} from "./carrier-status.js";

function incident(carrierCode: string, state: Incident["state"], fields: Partial<Incident> = {}): Incident {
  return {
    id: `i-${carrierCode}-${state}`,
    carrierCode,
    state,
    message: "Portal antwortet nicht",
    workaround: "",
    reportedAt: "2026-12-01T08:00:00Z",
    resolvedAt: "",
    ...fields,
  };
}

const GLS_DEGRADED = incident("gls", "degraded");
const DHL_DOWN_RESOLVED = incident("dhl", "down", { resolvedAt: "2026-12-01T09:00:00Z" });
const DHL_DOWN = incident("dhl", "down");

describe("carrierState", () => {
  it.each([
    [{ gls: "degraded" }, "gls", "degraded"],
    [{ gls: "down" }, "  GLS ", "down"],
    [{ gls: "down" }, "dhl", "ok"],
    [{}, "", "ok"],
    [{ gls: "broken" }, "gls", "ok"],
    [{}, "constructor", "ok"],
  ] as const)("%j, %j → %s", (states, code, expected) => {
    expect(carrierState(states as Record<string, "down">, code)).toBe(expected);
  });
});

describe("overallState and incidentFor", () => {
  it.each([
    [[], "ok"],
    [[GLS_DEGRADED, DHL_DOWN_RESOLVED], "degraded"],
    [[GLS_DEGRADED, DHL_DOWN], "down"],
    [[DHL_DOWN_RESOLVED], "ok"],
  ] as const)("%#: overall %s", (incidents, expected) => {
    expect(overallState(incidents)).toBe(expected);
  });

  it("finds only the first open incident of the carrier, whatever the code's case", () => {
    const second = incident("gls", "down", { id: "later" });
    expect(incidentFor([DHL_DOWN_RESOLVED, GLS_DEGRADED, second], " Gls")).toBe(GLS_DEGRADED);
    expect(incidentFor([GLS_DEGRADED, DHL_DOWN_RESOLVED], "dhl")).toBeNull();
    expect(incidentFor([GLS_DEGRADED], "")).toBeNull();
  });
});

describe("incidentHint", () => {
  it.each([
    [incident("gls", "down"), "GLS ist gestört: Portal antwortet nicht"],
    [incident("dpd", "degraded", { workaround: "DHL nehmen" }), "DPD ist eingeschränkt: Portal antwortet nicht · Stattdessen: DHL nehmen"],
    [incident("dpd", "degraded", { workaround: "   " }), "DPD ist eingeschränkt: Portal antwortet nicht"],
  ])("%#", (given, expected) => {
    expect(incidentHint(given)).toBe(expected);
  });
});

describe("incidentBody", () => {
  it.each<[IncidentForm, unknown]>([
    [{ carrierCode: " ", state: "down", message: "geht nicht" }, { error: "Versender wählen." }],
    [{ carrierCode: "gls", state: "ok", message: "geht nicht" }, { error: "Angeben, ob der Versender eingeschränkt oder gestört ist." }],
    [{ carrierCode: "gls", state: "down", message: " ab " }, { error: "Kurz beschreiben, was nicht geht." }],
    [{ carrierCode: " GLS ", state: "down", message: "  abc  ", workaround: "  " }, { body: { carrierCode: "gls", state: "down", message: "abc" } }],
    [
      { carrierCode: "dpd", state: "degraded", message: "langsam", workaround: " DHL nehmen " },
      { body: { carrierCode: "dpd", state: "degraded", message: "langsam", workaround: "DHL nehmen" } },
    ],
  ])("%j", (form, expected) => {
    expect(incidentBody(form)).toEqual(expected);
  });
});

describe("avoidDisrupted", () => {
  const DHL = { id: "dhl", carrierCode: "dhl" };
  const GLS = { id: "acc-gls", carrierCode: "GLS" };
  const DPD = { id: "acc-dpd", carrierCode: "dpd" };

  it.each([
    ["down carrier gives way to the next one not down", [DHL, GLS], "dhl", { dhl: "down" }, { id: "acc-gls", avoided: true, fromCode: "dhl", toCode: "gls" }],
    ["skips other down carriers", [DHL, DPD, GLS], "dhl", { dhl: "down", dpd: "down" }, { id: "acc-gls", avoided: true, fromCode: "dhl", toCode: "gls" }],
    ["no alternative: stays", [DHL], "dhl", { dhl: "down" }, { id: "dhl", avoided: false, fromCode: "dhl", toCode: "dhl" }],
    ["degraded stays chosen", [DHL, GLS], "dhl", { dhl: "degraded" }, { id: "dhl", avoided: false, fromCode: "dhl", toCode: "dhl" }],
    ["an unknown choice stays", [DHL, GLS], "gone", { dhl: "down" }, { id: "gone", avoided: false, fromCode: null, toCode: null }],
  ] as const)("%s", (_name, accounts, chosen, states, expected) => {
    expect(avoidDisrupted(accounts, chosen, states)).toEqual(expected);
  });
});

describe("readCarrierStatus", () => {
  it("keeps readable incidents and states, lower-cases codes and drops the rest", () => {
    const read = readCarrierStatus({
      incidents: [{ id: 7, carrierCode: "GLS", state: "down", message: " weg ", reportedAt: "t" }, { id: "x", carrierCode: "dpd", state: "fine" }, null],
      states: { GLS: "down", dpd: "ok", dhl: "degraded" },
    });
    expect(read).toEqual({
      incidents: [{ id: "7", carrierCode: "gls", state: "down", message: "weg", workaround: "", reportedAt: "t", resolvedAt: "" }],
      states: { gls: "down", dhl: "degraded" },
    });
    expect(readCarrierStatus(undefined)).toEqual({ incidents: [], states: {} });
  });
});
