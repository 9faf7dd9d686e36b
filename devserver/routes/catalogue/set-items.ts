// Components of set products. A product that is no set simply has none, which is how the
// station tells sets from other products.
import { pageOf, pagingParams, textParam } from "../../http/query.js";
import { ok } from "../../http/reply.js";
import { tenantRoute, type Route } from "../../http/router.js";

export const SET_ITEM_ROUTES: Route[] = [
  tenantRoute("GET", "/api/tenant/product-set-items", ({ state, tenantId, query }) => {
    const { products, variants, setItems } = state.data.catalogue;
    const paging = pagingParams(query, 100, 250);
    const productId = textParam(query, "productId");
    const rows = setItems.filter((item) => item.tenant_id === tenantId && (productId === null || item.product_id === productId));
    const { rows: page, pagination } = pageOf(rows, paging);
    return ok({
      productSetItems: page.map(({ tenant_id: _tenant, ...item }) => {
        const variant = item.item_variant_id === null ? undefined : variants.find((v) => v.id === item.item_variant_id);
        const product = products.find((p) => p.id === item.item_id);
        return {
          ...item,
          itemVariant: variant ? { id: variant.id, title: variant.title, sku: variant.sku } : null,
          item: { id: item.item_id, title: product?.title ?? "" },
        };
      }),
      pagination,
    });
  }),
];
