// Carrier incidents reported by the stations.
import type { Route } from "../../http/router.js";

export const CARRIER_INCIDENT_ROUTES: readonly Route[] = [];
