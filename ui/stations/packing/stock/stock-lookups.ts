// The lookups behind the stock hints, each kept for the mount and shared while in flight: stock
// info per variant (one positions request over all warehouses), a product's set components, the
// variant of a code and the chosen variant of a component. Every lookup is best effort: a failure
// gives the neutral answer. Stock info and set components keep it like a success, so they are not
// asked again and again; a code whose lookup failed is asked again next time.
import { readVariantPositions } from "../../../core/stock/logic/stock-records.js";
import { warehouseIdOf, warehouseLabel } from "../../../core/warehouses/index.js";
import { CodeLookupCache, LOOKUP_FAILED, lookUpCodeVariant, searchItems, type CodeLookup } from "../logic/code-lookup.js";
import { fieldsOf } from "../logic/order-record.js";
import { normalizeSetComponents, pickComponentVariant, type ComponentVariant, type SetComponent } from "../logic/set-lines.js";
import { FAILED_STOCK_INFO, stockInfoFromPositions, type StockInfo } from "../logic/stock-info.js";
import type { StockServer } from "./stock-server.js";

export interface StockLookups {
  stockInfo(variantId: string): Promise<StockInfo>;
  setComponents(productId: string): Promise<SetComponent[]>;
  variantOfCode(code: string): Promise<CodeLookup>;
  /** The component's chosen variant; none for a missing one or a nested set. */
  componentVariant(component: SetComponent): Promise<ComponentVariant | null>;
  /** Forgets the stock info of these variants (after a shipment took stock from them). */
  dropVariants(variantIds: readonly string[]): void;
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

  const components = memo(
    async (productId) => normalizeSetComponents(fieldsOf(fieldsOf(await server.calls.productSetItems(productId, opts)).data).productSetItems),
    [],
  );

  const codes = new CodeLookupCache<CodeLookup>();
  const lookupCalls = {
    searchVariants: (code: string) => server.calls.variants({ search: code, perPage: "5" }, opts),
    fetchBarcodes: (variantId: string) => server.calls.variantBarcodes(variantId, opts),
  };

  const chosen = memo(async (key) => {
    const [productId, pinned] = JSON.parse(key) as [string, string | null];
    const items = (searchItems(await server.calls.variants({ product_id: productId, perPage: pinned ? "100" : "5" }, opts)) ?? []) as ComponentVariant[];
    const { variant } = pickComponentVariant(items, pinned);
    return variant && variant.product?.is_set !== true ? variant : null;
  }, null);

  return {
    stockInfo: infos.get,
    setComponents: components.get,
    variantOfCode: (code) => codes.lookup(code, () => lookUpCodeVariant(code, lookupCalls), LOOKUP_FAILED),
    componentVariant: (component) => chosen.get(JSON.stringify([component.itemProductId, component.itemVariantId])),
    dropVariants: (variantIds) => variantIds.forEach(infos.drop),
  };
}
