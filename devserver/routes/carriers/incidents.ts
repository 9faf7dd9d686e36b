// Carrier incidents reported by the stations: tenant-wide, so every station sees a report at once.
// A second report for a carrier with an open incident updates that one instead of adding another.
import { carrierIncidentsOf, carrierStates, type CarrierIncident, type IncidentState } from "../../data/carriers/incidents.js";
import { HttpError, ok } from "../../http/reply.js";
import { tenantRoute, type Route } from "../../http/router.js";
import { bodyField, invalidBody } from "../orders/body-fields.js";

const MAX_TEXT_LENGTH = 500;
const MIN_MESSAGE_LENGTH = 3;

function text(body: unknown, field: string): string {
  const value = bodyField(body, field);
  if (value === undefined || value === null) return "";
  if (typeof value !== "string") throw invalidBody(`${field} muss Text sein.`);
  const trimmed = value.trim();
  if (trimmed.length > MAX_TEXT_LENGTH) throw invalidBody(`${field} ist zu lang (höchstens ${MAX_TEXT_LENGTH} Zeichen).`);
  return trimmed;
}

function readReport(body: unknown): { carrierCode: string; state: IncidentState; message: string; workaround: string } {
  const carrierCode = text(body, "carrierCode").toLowerCase();
  if (carrierCode === "") throw invalidBody("Versender wählen.");
  const state = bodyField(body, "state");
  if (state !== "degraded" && state !== "down") throw invalidBody("Angeben, ob der Versender eingeschränkt oder gestört ist.");
  const message = text(body, "message");
  if (message.length < MIN_MESSAGE_LENGTH) throw invalidBody("Kurz beschreiben, was nicht geht.");
  return { carrierCode, state, message, workaround: text(body, "workaround") };
}

/** What the stations see of an incident: who reported it stays on the server. */
function shown({ id, carrierCode, state, message, workaround, reportedAt, resolvedAt }: CarrierIncident) {
  return { id, carrierCode, state, message, workaround, reportedAt, resolvedAt };
}

export const CARRIER_INCIDENT_ROUTES: Route[] = [
  tenantRoute("GET", "/api/tenant/carrier-incidents", ({ state, tenantId }) => {
    const incidents = carrierIncidentsOf(state.data).filter((incident) => incident.tenantId === tenantId);
    return ok({ incidents: incidents.map(shown), states: carrierStates(incidents) });
  }),

  tenantRoute("POST", "/api/tenant/carrier-incidents", ({ state, tenantId, user, body }) => {
    const report = readReport(body);
    const list = carrierIncidentsOf(state.data);
    const now = new Date(state.settings.now()).toISOString();
    const open = list.find((incident) => incident.tenantId === tenantId && incident.carrierCode === report.carrierCode && incident.resolvedAt === "");
    if (open) {
      Object.assign(open, report, { reportedBy: user.id });
      return ok({ incident: shown(open) }, 201);
    }
    const incident: CarrierIncident = {
      id: `carrier-incident-${list.length + 1}`,
      tenantId,
      ...report,
      reportedAt: now,
      reportedBy: user.id,
      resolvedAt: "",
      resolvedBy: "",
    };
    list.push(incident);
    return ok({ incident: shown(incident) }, 201);
  }),

  tenantRoute("POST", "/api/tenant/carrier-incidents/:id/resolve", ({ state, tenantId, user, params }) => {
    const incident = carrierIncidentsOf(state.data).find((entry) => entry.id === params.id && entry.tenantId === tenantId);
    if (!incident) throw new HttpError(404, "Störung nicht gefunden.", "NOT_FOUND");
    // Resolving twice changes nothing: two stations may press "Behoben" at the same time.
    if (incident.resolvedAt === "") Object.assign(incident, { resolvedAt: new Date(state.settings.now()).toISOString(), resolvedBy: user.id });
    return ok({ incident: shown(incident) });
  }),
];
