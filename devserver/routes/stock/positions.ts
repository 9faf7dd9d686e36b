// Stock positions of one variant over all the tenant's warehouses (or one): a row per load unit
// and lot. `warehouseLabel` carries the warehouse's contact person, as the real server does.
import type { StockPosition } from "../../data/stock/positions.js";
import { warehousesOfTenant } from "../../data/warehouses/warehouses.js";
import { textParam } from "../../http/query.js";
import { HttpError, ok } from "../../http/reply.js";
import { tenantRoute, type Route } from "../../http/router.js";

const STATES: Record<StockPosition["stockStateCode"], { label: string; quality: string }> = {
  AVAILABLE: { label: "Verfügbar", quality: "RELEASED" },
  QUARANTINE: { label: "Quarantäne", quality: "QUARANTINE" },
  BLOCKED: { label: "Gesperrt", quality: "BLOCKED" },
  IN_TRANSIT: { label: "Im Zulauf", quality: "RELEASED" },
};

export const POSITION_ROUTES: Route[] = [
  tenantRoute("GET", "/api/inventory/:variantId/positions", ({ state, tenantId, params, query }) => {
    const variant = state.data.catalogue.variants.find((v) => v.id === params.variantId && v.tenant_id === tenantId);
    if (!variant) throw new HttpError(404, "Variante nicht gefunden.", "VARIANT_NOT_FOUND");
    const warehouses = warehousesOfTenant(state.data.warehouses, tenantId);
    const warehouseId = textParam(query, "warehouseId");
    if (warehouseId !== null && !warehouses.some((w) => w.id === warehouseId)) throw new HttpError(404, "Lager nicht gefunden.", "WAREHOUSE_NOT_FOUND");

    const rows = state.data.positions.filter(
      (p) => p.variantId === variant.id && p.tenantId === tenantId && (warehouseId === null || p.warehouseId === warehouseId),
    );
    const positions = rows.map((p) => ({
      positionId: p.positionId,
      warehouseId: p.warehouseId,
      warehouseLabel: warehouses.find((w) => w.id === p.warehouseId)?.contact_person ?? "",
      binCode: p.binCode,
      quantity: p.quantity,
      stockStateCode: p.stockStateCode,
      stockStateLabel: STATES[p.stockStateCode].label,
      state: {
        supplyStage: p.supplyStage,
        availabilityState: p.availabilityState,
        qualityState: STATES[p.stockStateCode].quality,
        complianceState: "NONE",
        locationState: p.stockStateCode === "IN_TRANSIT" ? "IN_TRANSIT_INBOUND" : "IN_BIN",
      },
      loadUnitKind: p.loadUnitKind,
      loadUnitLabel: p.loadUnitLabel,
      loadUnitBarcode: p.loadUnitBarcode,
      lotCode: p.lotCode,
      expiryDate: p.expiryDate,
    }));
    const totalsByState: Record<string, number> = {};
    for (const p of rows) totalsByState[p.stockStateCode] = (totalsByState[p.stockStateCode] ?? 0) + p.quantity;
    return ok({ positions, totalsByState, meta: { variantId: variant.id, warehouseId, count: positions.length } });
  }),
];
