// Carrier disruptions as people report them: which carriers are down or slow, the overall state
// the header shows, the hint beside a carrier, the report form's rules, and steering a preselected
// account away from a carrier that is down.
import { isRecord } from "../../records.js";

export type IncidentState = "degraded" | "down";
export type CarrierState = "ok" | IncidentState;

export interface Incident {
  id: string;
  /** Lower case. */
  carrierCode: string;
  state: IncidentState;
  message: string;
  workaround: string;
  reportedAt: string;
  /** Open while empty. */
  resolvedAt: string;
}

export type CarrierStates = Readonly<Record<string, IncidentState>>;

export const STATE_LABEL: Readonly<Record<CarrierState, string>> = {
  ok: "Alle Versender erreichbar",
  degraded: "Versender eingeschränkt",
  down: "Versender gestört",
};

export const INCIDENT_LABEL: Readonly<Record<IncidentState, string>> = {
  degraded: "eingeschränkt",
  down: "gestört",
};

export function isIncidentState(value: unknown): value is IncidentState {
  return value === "degraded" || value === "down";
}

export function normalizeCarrierCode(code: unknown): string {
  return typeof code === "string" ? code.trim().toLowerCase() : "";
}

export function isOpen(incident: Incident): boolean {
  return incident.resolvedAt.trim() === "";
}

export function carrierState(states: CarrierStates, code: unknown): CarrierState {
  const key = normalizeCarrierCode(code);
  if (key === "" || !Object.hasOwn(states, key)) return "ok";
  const state = states[key];
  return isIncidentState(state) ? state : "ok";
}

export function overallState(incidents: readonly Incident[]): CarrierState {
  const open = incidents.filter(isOpen);
  if (open.some((incident) => incident.state === "down")) return "down";
  return open.length > 0 ? "degraded" : "ok";
}

export function incidentFor(incidents: readonly Incident[], code: unknown): Incident | null {
  const key = normalizeCarrierCode(code);
  if (key === "") return null;
  return incidents.find((incident) => isOpen(incident) && incident.carrierCode === key) ?? null;
}

/** "GLS ist gestört: Portal antwortet nicht · Stattdessen: DHL nehmen" */
export function incidentHint(incident: Incident): string {
  const parts = [`${incident.carrierCode.toUpperCase()} ist ${INCIDENT_LABEL[incident.state]}: ${incident.message}`];
  if (incident.workaround.trim() !== "") parts.push(`Stattdessen: ${incident.workaround.trim()}`);
  return parts.join(" · ");
}

export interface IncidentForm {
  carrierCode?: string | null;
  state?: string | null;
  message?: string | null;
  workaround?: string | null;
}

export interface IncidentBody {
  carrierCode: string;
  state: IncidentState;
  message: string;
  workaround?: string;
}

export const INCIDENT_FORM_ERRORS = {
  carrier: "Versender wählen.",
  state: "Angeben, ob der Versender eingeschränkt oder gestört ist.",
  message: "Kurz beschreiben, was nicht geht.",
} as const;

const MIN_MESSAGE_LENGTH = 3;

/** The report's body, or the first problem of the form. */
export function incidentBody(form: IncidentForm): { body: IncidentBody } | { error: string } {
  const carrierCode = normalizeCarrierCode(form.carrierCode);
  if (carrierCode === "") return { error: INCIDENT_FORM_ERRORS.carrier };
  if (!isIncidentState(form.state)) return { error: INCIDENT_FORM_ERRORS.state };
  const message = (form.message ?? "").trim();
  if (message.length < MIN_MESSAGE_LENGTH) return { error: INCIDENT_FORM_ERRORS.message };
  const workaround = (form.workaround ?? "").trim();
  return { body: { carrierCode, state: form.state, message, ...(workaround === "" ? {} : { workaround }) } };
}

export interface AccountRef {
  id: string;
  carrierCode: string;
}

export interface AvoidResult {
  id: string;
  avoided: boolean;
  fromCode: string | null;
  toCode: string | null;
}

/**
 * A chosen account whose carrier is down gives way to the first other account whose carrier is
 * not down; a slow carrier stays chosen, and so does a down one without an alternative.
 */
export function avoidDisrupted(accounts: readonly AccountRef[], chosenId: string, states: CarrierStates): AvoidResult {
  const chosen = accounts.find((account) => account.id === chosenId);
  const fromCode = chosen ? normalizeCarrierCode(chosen.carrierCode) : null;
  const stay: AvoidResult = { id: chosenId, avoided: false, fromCode, toCode: fromCode };
  if (!chosen || carrierState(states, chosen.carrierCode) !== "down") return stay;
  const alternative = accounts.find((account) => account.id !== chosenId && carrierState(states, account.carrierCode) !== "down");
  if (!alternative) return stay;
  return { id: alternative.id, avoided: true, fromCode, toCode: normalizeCarrierCode(alternative.carrierCode) };
}

export interface CarrierStatusAnswer {
  incidents: Incident[];
  states: Record<string, IncidentState>;
}

function text(value: unknown): string {
  return typeof value === "string" ? value : typeof value === "number" ? String(value) : "";
}

function readIncident(raw: unknown): Incident | null {
  if (!isRecord(raw)) return null;
  const carrierCode = normalizeCarrierCode(raw.carrierCode);
  const id = text(raw.id).trim();
  if (id === "" || carrierCode === "" || !isIncidentState(raw.state)) return null;
  return {
    id,
    carrierCode,
    state: raw.state,
    message: text(raw.message).trim(),
    workaround: text(raw.workaround).trim(),
    reportedAt: text(raw.reportedAt),
    resolvedAt: text(raw.resolvedAt),
  };
}

/** The status answer's `data`, read tolerantly: unreadable incidents and states are left out. */
export function readCarrierStatus(data: unknown): CarrierStatusAnswer {
  const source = isRecord(data) ? data : {};
  const incidents = Array.isArray(source.incidents) ? source.incidents.map(readIncident).filter((incident) => incident !== null) : [];
  const states: Record<string, IncidentState> = {};
  if (isRecord(source.states)) {
    for (const [code, state] of Object.entries(source.states)) {
      const key = normalizeCarrierCode(code);
      if (key !== "" && isIncidentState(state)) states[key] = state;
    }
  }
  return { incidents, states };
}
