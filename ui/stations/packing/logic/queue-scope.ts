// The organisation and shop filters of the pack queue: the shop list they choose from, the shop
// ids a scoped query sends, and the test every loaded order passes before it is listed.
import { isRecord } from "../../../core/records.js";
import type { ShopMeta, ShopMetaMap } from "./queue-fact-builder.js";
import type { StockVerdictLevel } from "./queue-fact.js";
import { firstNonBlank, trimmedText } from "./order-values.js";
import type { OrderRecord } from "./order-record.js";
import { orderSalesChannel } from "./sales-channel.js";

/** Shop filter values that select a Shopify sales channel rather than a shop; never sent as shop ids. */
export const CHANNEL_PREFIX = "channel:";
export const SHOPS_PER_PAGE = 100;

function shopsOf(answer: unknown): { shops: unknown[]; totalPages: unknown } | null {
  const data = isRecord(answer) && isRecord(answer.data) ? answer.data : null;
  if (!data || !Array.isArray(data.shops)) return null;
  return { shops: data.shops, totalPages: isRecord(data.pagination) ? data.pagination.totalPages : undefined };
}

function shopEntry(row: unknown): [string, ShopMeta] | null {
  if (!isRecord(row)) return null;
  const id = trimmedText(row.id);
  const expanded = isRecord(row.expand) && isRecord(row.expand.organization) ? row.expand.organization : null;
  const organization = isRecord(row.organization) ? row.organization : null;
  const orgId = firstNonBlank(expanded?.id, organization?.id, typeof row.organization === "string" ? row.organization : undefined, row.organization_id);
  if (id === "" || orgId === "") return null;
  const orgName = firstNonBlank(expanded?.name, organization?.name) || `Org ${orgId.slice(0, 8)}`;
  return [id, { name: firstNonBlank(row.name, row.display_name) || id.slice(0, 8), orgId, orgName }];
}

/**
 * The shop metadata of all pages of GET /api/shops (page 1 first, then 2 … totalPages, each with
 * the same page count). Shops without id or organisation are dropped, and so are shops of other
 * organisations when the station belongs to one. Fails with the German text of the first fault.
 */
export async function loadShopMeta(fetchPage: (page: number) => Promise<unknown>, organizationId = ""): Promise<Map<string, ShopMeta>> {
  const first = shopsOf(await fetchPage(1));
  if (!first) throw new Error("Shop-Liste ist unvollständig.");
  if (!Number.isInteger(first.totalPages) && first.shops.length >= SHOPS_PER_PAGE) throw new Error("Shop-Liste hat keine verlässliche Seitennavigation.");
  const totalPages = Number.isInteger(first.totalPages) ? Math.max(1, first.totalPages as number) : 1;
  const rows = [...first.shops];
  for (let page = 2; page <= totalPages; page += 1) {
    const next = shopsOf(await fetchPage(page));
    if (!next || next.totalPages !== first.totalPages) throw new Error(`Shop-Liste auf Seite ${page} ist unvollständig.`);
    rows.push(...next.shops);
  }
  const entries = rows.map(shopEntry).filter((entry): entry is [string, ShopMeta] => entry !== null);
  return new Map(organizationId ? entries.filter(([, meta]) => meta.orgId === organizationId) : entries);
}

export interface ScopeSelection {
  /** Chosen shop ids and "channel:{key}" values. */
  shops: readonly string[];
  organizations: readonly string[];
}

/** The shop ids a scoped query sends; null when nothing is chosen (no scope), [] when the scope is empty. */
export function shopIdsForSelection(selection: ScopeSelection, shops: ShopMetaMap): string[] | null {
  const channels = selection.shops.filter((value) => value.startsWith(CHANNEL_PREFIX));
  const chosenShops = selection.shops.filter((value) => !value.startsWith(CHANNEL_PREFIX));
  if (chosenShops.length === 0 && channels.length === 0 && selection.organizations.length === 0) return null;
  const candidates =
    channels.length > 0
      ? [...shops.keys()]
      : chosenShops.length > 0
        ? chosenShops
        : [...shops].filter(([, meta]) => selection.organizations.includes(meta.orgId)).map(([id]) => id);
  return candidates.filter((id) => {
    const meta = shops.get(id);
    return meta !== undefined && (selection.organizations.length === 0 || selection.organizations.includes(meta.orgId));
  });
}

/** The shop filter: nothing chosen passes; a shop unknown to the metadata fails; a chosen shop or a chosen sales channel passes. */
export function matchesShopFilter(order: OrderRecord, chosen: readonly string[], shops: ShopMetaMap): boolean {
  if (chosen.length === 0) return true;
  const shopId = trimmedText(order.shop_id);
  if (!shops.has(shopId)) return false;
  if (chosen.includes(shopId)) return true;
  const channel = orderSalesChannel(order);
  return channel !== null && chosen.includes(`${CHANNEL_PREFIX}${channel.key}`);
}

export interface ActiveFilters extends ScopeSelection {
  hidePartial: boolean;
  hideNoStock: boolean;
  /** Order ids of the chosen cart, or null without one. */
  cartOrderIds: ReadonlySet<string> | null;
  articleFilter: boolean;
}

/** The filters the list and the next-order step share, in this order. */
export function orderMatchesActiveFilter(
  order: OrderRecord,
  filters: ActiveFilters,
  shops: ShopMetaMap,
  stockLevels: ReadonlyMap<string, StockVerdictLevel>,
): boolean {
  if (filters.hidePartial && firstNonBlank(order.fulfillment_status, order.fulfillmentStatus).toUpperCase() === "PARTIALLY_SHIPPED") return false;
  // Unresolved levels stay until resolved.
  if (filters.hideNoStock && stockLevels.get(order.id) === "none") return false;
  if (filters.cartOrderIds && !filters.cartOrderIds.has(order.id)) return false;
  if (filters.articleFilter) return true;
  if (filters.organizations.length > 0 && !filters.organizations.includes(shops.get(trimmedText(order.shop_id))?.orgId ?? "")) return false;
  return matchesShopFilter(order, filters.shops, shops);
}
