// Stock positions: one row per load unit (and lot) of a variant on a bin, with its stock state.
// The demo picture: Hamburg ("EGRE" rack bins, a few floor bins, the packing zone "EGPZ") holds
// most articles; some lie only in Leipzig, some only in quarantine or still in transit, and a
// few nowhere. Best-before dates are relative to the moment of seeding.
import { seedCatalogue } from "../catalogue/catalogue.js";
import { demoId } from "../ids.js";
import { DEMO_TENANT_ID, SECOND_TENANT_ID } from "../session/tenants.js";
import { HAMBURG_WAREHOUSE_ID, KIEL_WAREHOUSE_ID, LEIPZIG_WAREHOUSE_ID } from "../warehouses/warehouses.js";

export type StockStateCode = "AVAILABLE" | "QUARANTINE" | "BLOCKED" | "IN_TRANSIT";

export interface StockPosition {
  positionId: string;
  tenantId: string;
  variantId: string;
  warehouseId: string;
  binCode: string;
  quantity: number;
  stockStateCode: StockStateCode;
  /** "RESERVED" for stock promised to an order that is not packed yet. */
  availabilityState: "FREE" | "RESERVED";
  /** "INBOUND" for goods announced but not yet on the shelf. */
  supplyStage: "ON_HAND" | "INBOUND";
  lotCode: string | null;
  /** Best-before date (YYYY-MM-DD) of the lot. */
  expiryDate: string | null;
  loadUnitKind: "VIRTUAL" | "BOX" | "PALLET";
  loadUnitLabel: string;
  loadUnitBarcode: string;
}

const WAREHOUSES = { HH: HAMBURG_WAREHOUSE_ID, LE: LEIPZIG_WAREHOUSE_ID, KI: KIEL_WAREHOUSE_ID } as const;

interface Extra {
  state?: StockStateCode;
  /** Lot code and its best-before date in days from the seed. */
  lot?: [code: string, days: number];
  kind?: "BOX" | "PALLET";
  reserved?: boolean;
  inbound?: boolean;
}

type Row = [sku: string, warehouse: keyof typeof WAREHOUSES, bin: string, quantity: number, extra?: Extra];

const DEMO_ROWS: Row[] = [
  ["HF-10", "HH", "EGRE-01-01", 14, { lot: ["L2406-HF", 210], kind: "PALLET" }],
  ["HF-10", "HH", "EGRE-01-02", 6, { lot: ["L2409-HF", 300] }],
  ["HF-10", "LE", "L-01-01", 20, { lot: ["L2409-HF", 300], kind: "PALLET" }],
  ["KS-03", "HH", "EGRE-02-04", 40, { lot: ["KN-118", 400] }],
  ["KS-03", "HH", "EGRE-02-04", 4, { lot: ["KN-118", 400], reserved: true }],
  ["KS-03", "HH", "EGPZ-01", 3],
  ["KB-M", "HH", "A-05", 9],
  ["LL-RT", "HH", "EGRE-03-01", 25],
  ["LL-RT", "HH", "EGRE-03-01", 5, { state: "BLOCKED" }],
  ["VD3-60", "HH", "EGRE-04-02", 60, { lot: ["VD-2311", 45] }],
  ["VD3-60", "HH", "EGRE-04-03", 80, { lot: ["VD-2402", 380], kind: "BOX" }],
  ["VD3-60", "LE", "L-02-01", 30, { lot: ["VD-2402", 380] }],
  ["ZN-100", "HH", "EGRE-04-05", 35, { lot: ["ZN-0815", 520] }],
  ["MG-120", "HH", "EGRE-04-06", 22, { lot: ["MG-2403", 600] }],
  ["MG-120", "HH", "EGRE-04-07", 10, { lot: ["MG-2312", -5], state: "BLOCKED" }],
  ["OM3-90", "HH", "EGRE-04-08", 18, { lot: ["OM-2404", 250] }],
  ["OM3-90", "HH", "QS-01", 6, { lot: ["OM-2401", 90], state: "QUARANTINE" }],
  ["MFT-10-BL", "HH", "B-12", 120, { kind: "BOX" }],
  ["MFT-10-BL", "HH", "EGRE-05-01", 30],
  ["BS-12", "HH", "EGRE-05-03", 12],
  ["TK-1L", "HH", "EGRE-05-04", 16],
  ["TK-1L", "LE", "L-03-02", 8],
  ["GS-500", "HH", "EGRE-06-01", 20],
  ["GH-S", "HH", "EGRE-06-02", 30],
  ["GH-M", "HH", "EGRE-06-03", 30],
  ["GH-M", "LE", "L-04-01", 12],
  ["PE-20", "HH", "QS-01", 3, { state: "QUARANTINE" }],
  ["PE-20", "LE", "L-05-01", 60, { kind: "PALLET" }],
  ["SK-200", "HH", "EGRE-05-06", 24],
  ["HH-S", "HH", "EGRE-03-04", 15],
  ["HH-M", "HH", "EGRE-03-05", 15],
  ["HH-L", "HH", "EGRE-03-06", 4],
  ["KST-12", "HH", "A-01", 40, { kind: "PALLET" }],
  ["KST-12", "LE", "L-05-02", 40, { kind: "PALLET" }],
  ["FPO-500", "LE", "L-02-04", 24],
  ["B12-50", "HH", "EGRE-04-09", 12, { lot: ["B12-2405", 160] }],
  ["B12-50", "HH", "EGRE-04-09", 8, { lot: ["B12-2310", 20] }],
  ["KU-120", "HH", "EGRE-04-10", 2, { lot: ["KU-2402", 330] }],
  ["KU-120", "LE", "L-02-05", 25, { lot: ["KU-2402", 330] }],
  ["SPS-6", "HH", "EGRE-05-08", 200, { kind: "BOX" }],
  ["GK-10", "LE", "L-04-03", 14],
  ["TS-BIO", "HH", "WE-01", 100, { inbound: true, state: "IN_TRANSIT" }],
  ["KR-BAM", "HH", "EGRE-05-09", 36],
];

const SECOND_ROWS: Row[] = [
  ["MFT-10-BL", "KI", "K-01-01", 50],
  ["TK-1L", "KI", "K-01-02", 10],
  ["SK-200", "KI", "K-02-01", 7],
];

const DAY_MS = 24 * 60 * 60 * 1000;

export function seedPositions(anchorMs: number): StockPosition[] {
  const { variants } = seedCatalogue();
  const rows = [...DEMO_ROWS.map((row) => ({ row, tenantId: DEMO_TENANT_ID })), ...SECOND_ROWS.map((row) => ({ row, tenantId: SECOND_TENANT_ID }))];
  return rows.map(({ row: [sku, warehouse, binCode, quantity, extra = {}], tenantId }, i) => {
    const variant = variants.find((v) => v.sku === sku && v.tenant_id === tenantId);
    if (!variant) throw new Error(`no demo variant ${sku}`);
    const positionId = demoId("loadUnit", i + 1);
    const kind = extra.kind ?? "VIRTUAL";
    const label = kind === "VIRTUAL" ? "" : `${kind === "BOX" ? "Karton" : "Palette"} ${binCode}`;
    return {
      positionId,
      tenantId,
      variantId: variant.id,
      warehouseId: WAREHOUSES[warehouse],
      binCode,
      quantity,
      stockStateCode: extra.state ?? "AVAILABLE",
      availabilityState: extra.reserved ? "RESERVED" : "FREE",
      supplyStage: extra.inbound ? "INBOUND" : "ON_HAND",
      lotCode: extra.lot?.[0] ?? null,
      expiryDate: extra.lot ? new Date(anchorMs + extra.lot[1] * DAY_MS).toISOString().slice(0, 10) : null,
      loadUnitKind: kind,
      loadUnitLabel: label,
      loadUnitBarcode: kind === "VIRTUAL" ? "" : `LU${String(i + 1).padStart(8, "0")}`,
    };
  });
}

/** Shippable stock of one variant in one warehouse: on hand and available (reserved counts). */
export function shippableQuantity(positions: readonly StockPosition[], variantId: string, warehouseId: string): number {
  return positions
    .filter((p) => p.variantId === variantId && p.warehouseId === warehouseId && p.supplyStage === "ON_HAND" && p.stockStateCode === "AVAILABLE")
    .reduce((sum, p) => sum + p.quantity, 0);
}
