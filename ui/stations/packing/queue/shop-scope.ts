// The shop metadata of the queue (shop id → name and organisation) from GET /api/shops, loaded
// once per organisation for the whole application run. A failed load answers with an empty map
// and is not kept, so the next call tries again; a tenant change empties the cache.
import type { Api } from "../../../core/api/api.js";
import { errorToast } from "../../../core/kit/index.js";
import { onTenantReset } from "../../../core/session/tenant-reset.js";
import type { ShopMetaMap } from "../logic/queue-fact-builder.js";
import { loadShopMeta, SHOPS_PER_PAGE } from "../logic/queue-scope.js";

const cache = new Map<string, Promise<ShopMetaMap>>();

onTenantReset(() => cache.clear());

/** The shops of the organisation (all shops of the tenant for ""); the same map object while cached. */
export function shopMetaFor(client: Api, organizationId: string): Promise<ShopMetaMap> {
  const cached = cache.get(organizationId);
  if (cached) return cached;
  const fetchPage = (page: number) =>
    client.shops({
      page: String(page),
      perPage: String(SHOPS_PER_PAGE),
      expand: "organization",
      ...(organizationId ? { organization: organizationId } : {}),
    });
  const loading = loadShopMeta(fetchPage, organizationId).catch((error: unknown): ShopMetaMap => {
    cache.delete(organizationId);
    errorToast(error, "Shops");
    return new Map();
  });
  cache.set(organizationId, loading);
  return loading;
}
