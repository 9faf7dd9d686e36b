// GET /api/shops: the tenant's sales connections, paged, optionally of one organisation and
// with the organisation expanded (the packing queue's shop and organisation filters).
import { pageOf, pagingParams, textParam } from "../../http/query.js";
import { ok } from "../../http/reply.js";
import { tenantRoute, type Route } from "../../http/router.js";

const DEFAULT_PER_PAGE = 50;
const MAX_PER_PAGE = 100;

export const SHOP_ROUTES: Route[] = [
  tenantRoute("GET", "/api/shops", ({ state, tenantId, query }) => {
    const paging = pagingParams(query, DEFAULT_PER_PAGE, MAX_PER_PAGE);
    const organizationId = textParam(query, "organization");
    const expand = new Set((textParam(query, "expand") ?? "").split(",").map((item) => item.trim()));
    const shops = state.data.shops.filter((shop) => shop.tenant_id === tenantId && (organizationId === null || shop.organization_id === organizationId));
    const { rows, pagination } = pageOf(shops, paging);
    const organizationOf = (id: string) => state.data.organizations.find((organization) => organization.id === id);
    return ok({
      shops: rows.map(({ tenant_id: _tenant, ...shop }) => {
        const organization = organizationOf(shop.organization_id);
        return expand.has("organization") && organization ? { ...shop, expand: { organization: { id: organization.id, name: organization.name } } } : shop;
      }),
      pagination,
    });
  }),
];
