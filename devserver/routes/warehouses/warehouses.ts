import { warehousesOfTenant } from "../../data/warehouses/warehouses.js";
import { tenantRoute, type Route } from "../../http/router.js";
import { ok } from "../../http/reply.js";

export const WAREHOUSE_ROUTES: Route[] = [
  tenantRoute("GET", "/api/warehouses", ({ state, tenantId }) => ok(warehousesOfTenant(state.data.warehouses, tenantId))),
];
