// The lookups behind the stock hints, each cached for the mount and shared while in flight: stock
// info per variant (one positions request over all warehouses), a product's set components, the
// variant of a code and the chosen variant of a component. Every lookup is best effort: a failure
// gives the neutral answer and is kept like a success, so it is not asked again and again.
import { readVariantPositions } from "../../../core/stock/logic/stock-records.js";
import { pickExactVariantMatch } from "../../../core/variants/logic/variant-match.js";
import type { VariantRecord } from "../../../core/variants/logic/variant-record.js";
import { warehouseIdOf, warehouseLabel } from "../../../core/warehouses/index.js";
import { fieldsOf, readList } from "../logic/order-record.js";
import { isNestedSetVariant, normalizeSetComponents, pickComponentVariant, type SetComponentRow } from "../logic/set-components.js";
import { FAILED_STOCK_INFO, stockInfoFromPositions, type StockInfo } from "../logic/stock-info.js";
import type { StockServer } from "./stock-server.js";

export interface StockLookups {
  stockInfo(variantId: string): Promise<StockInfo>;
  setComponents(productId: string): Promise<SetComponentRow[]>;
  variantForCode(code: string): Promise<VariantRecord | null>;
  componentVariant(component: SetComponentRow): Promise<VariantRecord | null>;
  /** Forgets the stock info of these variants (after a shipment took stock from them). */
  dropVariants(variantIds: readonly string[]): void;
}

function variantItems(answer: unknown): VariantRecord[] {
  return readList(fieldsOf(fieldsOf(answer).data).items).filter((item): item is VariantRecord => typeof fieldsOf(item).id === "string");
}

/** One promise per key, also for failures (turned into `fallback`). */
function memo<T>(load: (key: string) => Promise<T>, fallback: T) {
  const cache = new Map<string, Promise<T>>();
  const get = (key: string) => {
    let entry = cache.get(key);
    if (!entry) {
      entry = load(key).catch(() => fallback);
      cache.set(key, entry);
    }
    return entry;
  };
  return { get, drop: (key: string) => cache.delete(key) };
}

/** `warehouseId` "" looks up bins of every warehouse and no quantity (no station warehouse). */
export function createStockLookups(server: StockServer, warehouseId: string, signal: AbortSignal): StockLookups {
  const opts = { signal };
  let names: Promise<Map<string, string>> | null = null;
  const warehouseNames = () => {
    names ??= server.warehouses().then(
      (list) => new Map(list.map((warehouse) => [warehouseIdOf(warehouse), warehouseLabel(warehouse)])),
      () => {
        names = null; // asked again by the next lookup
        return new Map<string, string>();
      },
    );
    return names;
  };

  const infos = memo(async (variantId) => {
    const [answer, labels] = await Promise.all([server.calls.variantPositions(variantId, null, opts), warehouseNames()]);
    return stockInfoFromPositions(readVariantPositions(answer), warehouseId || null, labels);
  }, FAILED_STOCK_INFO);

  const components = memo(async (productId) => normalizeSetComponents(await server.calls.productSetItems(productId, opts)), []);

  const codes = memo(async (code) => {
    const items = variantItems(await server.calls.variants({ search: code, perPage: "5" }, opts));
    return pickExactVariantMatch(items, code, (id) => server.calls.variantBarcodes(id, opts));
  }, null);

  const chosen = memo(async (key) => {
    const [productId, pinned] = JSON.parse(key) as [string, string | null];
    const items = variantItems(await server.calls.variants({ product_id: productId, perPage: pinned ? "100" : "5" }, opts));
    const { variant } = pickComponentVariant(items, pinned);
    return variant && !isNestedSetVariant(variant) ? variant : null;
  }, null);

  return {
    stockInfo: infos.get,
    setComponents: components.get,
    variantForCode: codes.get,
    componentVariant: (component) => chosen.get(JSON.stringify([component.itemProductId, component.itemVariantId])),
    dropVariants: (variantIds) => variantIds.forEach(infos.drop),
  };
}
