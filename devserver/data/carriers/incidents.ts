// Carrier disruptions reported by the stations, per tenant. They belong to the demo data they
// were reported in, so a reset starts them over.
import type { DemoData } from "../seed.js";

export type IncidentState = "degraded" | "down";

export interface CarrierIncident {
  id: string;
  tenantId: string;
  /** Lower case. */
  carrierCode: string;
  state: IncidentState;
  message: string;
  workaround: string;
  reportedAt: string;
  reportedBy: string;
  /** Empty while open. */
  resolvedAt: string;
  resolvedBy: string;
}

const INCIDENTS = new WeakMap<DemoData, CarrierIncident[]>();

export function carrierIncidentsOf(data: DemoData): CarrierIncident[] {
  let list = INCIDENTS.get(data);
  if (!list) {
    list = [];
    INCIDENTS.set(data, list);
  }
  return list;
}

/** Carrier code → the worst open state of the tenant's incidents; carriers without one are fine. */
export function carrierStates(incidents: readonly CarrierIncident[]): Record<string, IncidentState> {
  const states: Record<string, IncidentState> = {};
  for (const incident of incidents) {
    if (incident.resolvedAt !== "" || states[incident.carrierCode] === "down") continue;
    states[incident.carrierCode] = incident.state;
  }
  return states;
}
