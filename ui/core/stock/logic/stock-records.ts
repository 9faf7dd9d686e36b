// The stock records as every view reads them: positions per variant, load-unit content rows per
// bin, lots, bins and their state, the stock-state catalogue, load units and the pick-face levels.
// The server keeps all stock; these readers only put its answers into one form. Each reader takes
// the answer as the API client returns it (the envelope with `data`) and never fails: rows that are
// no records are left out, missing texts read as "" and missing quantities as 0.
import { isRecord } from "../../records.js";
import { fieldsOf, firstField, numberOrNull, quantityOf, rowsOf, textOf } from "./record-fields.js";

/** The normal stock state; every other code is special and shown with its label. */
export const AVAILABLE_STATE = "AVAILABLE";
/** A bin's loose collective stock, not a real container. */
export const VIRTUAL_LOAD_UNIT = "VIRTUAL";
/** A pack cart used as a load unit. */
export const PACK_CART_LOAD_UNIT = "PACKWAGEN";
/** Supply stage of stock that is physically present. */
export const ON_HAND_STAGE = "ON_HAND";

export interface StockStateDetail {
  supplyStage: string;
  availabilityState: string;
  qualityState: string;
  complianceState: string;
  locationState: string;
}

/** One load unit (and lot) of a variant (GET /api/inventory/{variantId}/positions). */
export interface VariantPosition {
  positionId: string;
  warehouseId: string;
  warehouseLabel: string;
  binCode: string;
  quantity: number;
  stockStateCode: string;
  stockStateLabel: string;
  state: StockStateDetail;
  loadUnitKind: string;
  loadUnitLabel: string;
  loadUnitBarcode: string;
}

/** One load unit and variant on a bin (GET /api/tenant/positions). */
export interface ContentRow {
  loadUnitId: string;
  barcode: string;
  label: string;
  binCode: string;
  warehouseId: string;
  stockStateCode: string;
  stockStateLabel: string;
  /** "" for an empty load unit. */
  variantId: string;
  sku: string;
  productTitle: string;
  quantity: number;
  /** Filled only when exactly one lot covers the row; the lot list is the source for lots. */
  lotCode: string;
  expiryDate: string;
}

/** A lot from the lot book (GET /api/tenant/lots); its quantity may drift from the real stock. */
export interface LotRow {
  lotCode: string;
  expiryDate: string;
  binCode: string;
  quantity: number;
}

export interface BinRow {
  id: string;
  binCode: string;
  warehouseId: string;
}

export type BinOccupancy = "empty" | "same_variant" | "mixed" | "blocked";

/** The read-only state of a bin, for the traffic light before booking. */
export interface BinState {
  binCode: string;
  /** An unknown state from a newer server reads as "" and is shown neutral. */
  state: BinOccupancy | "";
  blocked: boolean;
  blockedReason: string;
  occupiedUnits: number;
  variantsPresent: string[];
  lotsPresent: string[];
}

/** A catalogue entry: the only source of stock-state ids. */
export interface StockState {
  id: string;
  code: string;
  label: string;
  supplyStage: string;
  locationState: string;
  availabilityState: string;
  qualityState: string;
}

export interface LoadUnitContent {
  variantId: string;
  sku: string;
  productTitle: string;
  quantity: number;
}

export interface LoadUnit {
  id: string;
  warehouseId: string;
  binCode: string;
  label: string;
  barcode: string;
  kind: string;
  stockStateCode: string;
  stockStateLabel: string;
  lifecycleStatus: string;
  notes: string;
  contents: LoadUnitContent[];
  totalQuantity: number;
  lineCount: number;
  createdAt: string;
  /** Single reads only; "" otherwise. */
  parentUnitId: string;
}

/** A maintained pick face ("Griffplatz") of a variant. */
export interface BinLevel {
  binId: string;
  binCode: string;
  zoneName: string;
  /** The refill threshold. */
  minQty: number | null;
  /** The fill-up quantity. */
  targetQty: number | null;
  /** "" from older servers. */
  warehouseId: string;
  /** False only for a decommissioned pick face; older servers do not send it. */
  isActive: boolean;
}

export interface StockPagination {
  page: number | null;
  perPage: number | null;
  totalItems: number | null;
  totalPages: number | null;
  hasNext: boolean;
}

/** Bin codes are compared case-insensitively after trimming. */
export function normalizeBinCode(code: unknown): string {
  return textOf(code).toUpperCase();
}

export function sameBinCode(left: unknown, right: unknown): boolean {
  const a = normalizeBinCode(left);
  return a !== "" && a === normalizeBinCode(right);
}

/**
 * The rows that lie exactly on the bin: a bin search matches substrings (A1 also finds A10) and a
 * bin filter may return neighbouring codes. With a warehouse, rows of other warehouses are left
 * out too, because the same code denotes different places in different warehouses.
 */
export function rowsOnBin<T extends { binCode: string; warehouseId: string }>(rows: readonly T[], binCode: string, warehouseId?: string): T[] {
  return rows.filter((row) => sameBinCode(row.binCode, binCode) && (!warehouseId || row.warehouseId === warehouseId));
}

/** The identity of a stock quantity above the load unit: warehouse, bin and stock state. */
export function stockPlaceKey(row: { warehouseId: string; binCode: string; stockStateCode: string }): string {
  return JSON.stringify([row.warehouseId, normalizeBinCode(row.binCode), row.stockStateCode.trim().toUpperCase()]);
}

export function isAvailableState(code: unknown): boolean {
  return textOf(code).toUpperCase() === AVAILABLE_STATE;
}

export function isVirtualLoadUnit(kind: unknown): boolean {
  return textOf(kind).toUpperCase() === VIRTUAL_LOAD_UNIT;
}

/** Goods on the move carry a location state starting with IN_TRANSIT. */
export function isInTransit(state: StockStateDetail): boolean {
  return state.locationState.toUpperCase().startsWith("IN_TRANSIT");
}

/** Physically present stock; a position without supply stage counts as present. */
export function isOnHand(state: StockStateDetail): boolean {
  return (state.supplyStage.toUpperCase() || ON_HAND_STAGE) === ON_HAND_STAGE;
}

function dataOf(answer: unknown): Record<string, unknown> {
  return fieldsOf(fieldsOf(answer).data);
}

function readRows<T>(list: unknown, read: (row: Record<string, unknown>) => T): T[] {
  return rowsOf(list).flatMap((row) => (isRecord(row) ? [read(row)] : []));
}

/** A text field under either spelling. */
function text(row: Record<string, unknown>, ...names: string[]): string {
  return textOf(firstField(row, ...names));
}

function texts(value: unknown): string[] {
  return rowsOf(value)
    .map(textOf)
    .filter((entry) => entry !== "");
}

export function readStockStateDetail(value: unknown): StockStateDetail {
  const row = fieldsOf(value);
  return {
    supplyStage: text(row, "supplyStage", "supply_stage"),
    availabilityState: text(row, "availabilityState", "availability_state"),
    qualityState: text(row, "qualityState", "quality_state"),
    complianceState: text(row, "complianceState", "compliance_state"),
    locationState: text(row, "locationState", "location_state"),
  };
}

export function readVariantPosition(row: Record<string, unknown>): VariantPosition {
  return {
    positionId: text(row, "positionId", "position_id", "id"),
    warehouseId: text(row, "warehouseId", "warehouse_id"),
    warehouseLabel: text(row, "warehouseLabel", "warehouse_label"),
    binCode: text(row, "binCode", "bin_code"),
    quantity: quantityOf(row.quantity),
    stockStateCode: text(row, "stockStateCode", "stock_state_code"),
    stockStateLabel: text(row, "stockStateLabel", "stock_state_label"),
    state: readStockStateDetail(row.state),
    loadUnitKind: text(row, "loadUnitKind", "load_unit_kind"),
    loadUnitLabel: text(row, "loadUnitLabel", "load_unit_label"),
    loadUnitBarcode: text(row, "loadUnitBarcode", "load_unit_barcode"),
  };
}

/** GET /api/inventory/{variantId}/positions → `positions`. */
export function readVariantPositions(answer: unknown): VariantPosition[] {
  return readRows(dataOf(answer).positions, readVariantPosition);
}

export function readContentRow(row: Record<string, unknown>): ContentRow {
  return {
    loadUnitId: text(row, "id"),
    barcode: text(row, "barcode"),
    label: text(row, "label"),
    binCode: text(row, "bin_code", "binCode"),
    warehouseId: text(row, "warehouse_id", "warehouseId"),
    stockStateCode: text(row, "stock_state_code", "stockStateCode"),
    stockStateLabel: text(row, "stock_state_label", "stockStateLabel"),
    variantId: text(row, "variant_id", "variantId"),
    sku: text(row, "sku"),
    productTitle: text(row, "product_title", "productTitle"),
    quantity: quantityOf(row.quantity),
    lotCode: text(row, "lot_code", "lotCode"),
    expiryDate: text(row, "expiry_date", "expiryDate"),
  };
}

/** GET /api/tenant/positions → `positions` and `pagination` (`totalItems` counts rows). */
export function readContentRows(answer: unknown): { rows: ContentRow[]; pagination: StockPagination } {
  const data = dataOf(answer);
  return { rows: readRows(data.positions, readContentRow), pagination: readPagination(data.pagination) };
}

export function readLot(row: Record<string, unknown>): LotRow {
  return {
    lotCode: text(row, "lot_code", "lotCode"),
    expiryDate: text(row, "expiry_date", "expiryDate"),
    binCode: text(row, "bin_code", "binCode"),
    quantity: quantityOf(row.quantity),
  };
}

/** GET /api/tenant/lots → `lots`, in the server's order (by expiry date). */
export function readLots(answer: unknown): LotRow[] {
  return readRows(dataOf(answer).lots, readLot);
}

export function readBin(row: Record<string, unknown>): BinRow {
  return { id: text(row, "id"), binCode: text(row, "bin_code", "binCode"), warehouseId: text(row, "warehouse_id", "warehouseId") };
}

/** GET /api/tenant/bins → `bins` and `pagination` (`hasNext`). */
export function readBins(answer: unknown): { bins: BinRow[]; pagination: StockPagination } {
  const data = dataOf(answer);
  return { bins: readRows(data.bins, readBin), pagination: readPagination(data.pagination) };
}

/** The bin among substring hits whose code is exactly the one asked for, within the warehouse when given. */
export function findExactBin(bins: readonly BinRow[], binCode: string, warehouseId?: string): BinRow | null {
  return rowsOnBin(bins, binCode, warehouseId)[0] ?? null;
}

const BIN_OCCUPANCIES: readonly string[] = ["empty", "same_variant", "mixed", "blocked"];

/** GET /api/tenant/bins/{binId}/state → the state in `data`. */
export function readBinState(answer: unknown): BinState {
  const data = dataOf(answer);
  const state = text(data, "state");
  return {
    binCode: text(data, "binCode", "bin_code"),
    state: BIN_OCCUPANCIES.includes(state) ? (state as BinOccupancy) : "",
    blocked: data.blocked === true || state === "blocked",
    blockedReason: text(data, "blockedReason", "blocked_reason"),
    occupiedUnits: quantityOf(firstField(data, "occupiedUnits", "occupied_units")),
    variantsPresent: texts(firstField(data, "variantsPresent", "variants_present")),
    lotsPresent: texts(firstField(data, "lotsPresent", "lots_present")),
  };
}

export function readStockState(row: Record<string, unknown>): StockState {
  return {
    id: text(row, "id"),
    code: text(row, "code"),
    label: text(row, "label"),
    supplyStage: text(row, "supply_stage", "supplyStage"),
    locationState: text(row, "location_state", "locationState"),
    availabilityState: text(row, "availability_state", "availabilityState"),
    qualityState: text(row, "quality_state", "qualityState"),
  };
}

/** GET /api/tenant/stock-states → `stockStates`. */
export function readStockStates(answer: unknown): StockState[] {
  return readRows(dataOf(answer).stockStates, readStockState);
}

/** The catalogue id of a state code (positions and bin states carry only codes); "" when unknown. */
export function stockStateIdOf(states: readonly StockState[], code: string): string {
  const wanted = code.trim().toUpperCase();
  return states.find((state) => state.code.toUpperCase() === wanted)?.id ?? "";
}

export function readLoadUnitContent(row: Record<string, unknown>): LoadUnitContent {
  return {
    variantId: text(row, "variantId", "variant_id"),
    sku: text(row, "sku"),
    productTitle: text(row, "productTitle", "product_title"),
    quantity: quantityOf(row.quantity),
  };
}

export function readLoadUnit(row: Record<string, unknown>): LoadUnit {
  const contents = readRows(row.contents, readLoadUnitContent);
  return {
    id: text(row, "id"),
    warehouseId: text(row, "warehouse_id", "warehouseId"),
    binCode: text(row, "bin_code", "binCode"),
    label: text(row, "label"),
    barcode: text(row, "barcode"),
    kind: text(row, "kind"),
    stockStateCode: text(row, "stock_state_code", "stockStateCode"),
    stockStateLabel: text(row, "stock_state_label", "stockStateLabel"),
    lifecycleStatus: text(row, "lifecycle_status", "lifecycleStatus"),
    notes: text(row, "notes"),
    contents,
    totalQuantity: numberOrNull(firstField(row, "total_quantity", "totalQuantity")) ?? contents.reduce((sum, line) => sum + line.quantity, 0),
    lineCount: numberOrNull(firstField(row, "line_count", "lineCount")) ?? contents.length,
    createdAt: text(row, "created_at", "createdAt"),
    parentUnitId: text(row, "parent_unit_id", "parentUnitId"),
  };
}

/** GET /api/tenant/load-units → `items` and `pagination`. */
export function readLoadUnits(answer: unknown): { loadUnits: LoadUnit[]; pagination: StockPagination } {
  const data = dataOf(answer);
  return { loadUnits: readRows(data.items, readLoadUnit), pagination: readPagination(data.pagination) };
}

/**
 * GET /api/tenant/load-units/barcode/{barcode} → the load unit with its contents. The answer
 * carries the contents beside the unit; they win over contents inside the unit record.
 */
export function readLoadUnitByBarcode(answer: unknown): LoadUnit | null {
  const data = dataOf(answer);
  const unit = fieldsOf(data.loadUnit);
  if (text(unit, "id") === "") return null;
  return readLoadUnit(Array.isArray(data.contents) ? { ...unit, contents: data.contents } : unit);
}

export function readBinLevel(row: Record<string, unknown>): BinLevel {
  return {
    binId: text(row, "binId", "bin_id"),
    binCode: text(row, "binCode", "bin_code"),
    zoneName: text(row, "zoneName", "zone_name"),
    minQty: numberOrNull(firstField(row, "minQty", "min_qty")),
    targetQty: numberOrNull(firstField(row, "targetQty", "target_qty")),
    warehouseId: text(row, "warehouseId", "warehouse_id"),
    isActive: firstField(row, "isActive", "is_active") !== false,
  };
}

/** GET /api/tenant/wms/variant-bin-levels → `levels`. */
export function readBinLevels(answer: unknown): BinLevel[] {
  return readRows(dataOf(answer).levels, readBinLevel);
}

/** The active pick faces of a variant in the warehouse; levels without warehouse count for every warehouse. */
export function activePickFaces(levels: readonly BinLevel[], warehouseId?: string): BinLevel[] {
  return levels.filter((level) => level.isActive && (!warehouseId || level.warehouseId === "" || level.warehouseId === warehouseId));
}

export function readPagination(value: unknown): StockPagination {
  const row = fieldsOf(value);
  const page = numberOrNull(row.page);
  const totalPages = numberOrNull(row.totalPages);
  return {
    page,
    perPage: numberOrNull(row.perPage),
    totalItems: numberOrNull(row.totalItems),
    totalPages,
    hasNext: typeof row.hasNext === "boolean" ? row.hasNext : page !== null && totalPages !== null && page < totalPages,
  };
}
