// Handling of a product variant for the packing table: one projection for the product, the
// variant and the order's shop (an order without shop asks without one).
import { HANDLING_BY_SKU, HANDLING_VERSION } from "../../data/catalogue/handling.js";
import { HttpError, ok } from "../../http/reply.js";
import { tenantRoute, type Route, type TenantContext } from "../../http/router.js";

function handling({ state, tenantId, params, query }: TenantContext) {
  const { products, variants } = state.data.catalogue;
  const product = products.find((entry) => entry.id === params.id && entry.tenant_id === tenantId);
  if (!product) throw new HttpError(404, "Produkt nicht gefunden.", "PRODUCT_NOT_FOUND");
  const variantId = query.get("variantId")?.trim() ?? "";
  if (variantId === "") throw new HttpError(400, "variantId fehlt.", "VALIDATION_ERROR");
  const variant = variants.find((entry) => entry.id === variantId && entry.product_id === product.id);
  if (!variant) throw new HttpError(404, "Variante gehört nicht zu diesem Produkt.", "VARIANT_NOT_FOUND");
  const shopId = query.get("shopId")?.trim() || null;
  if (shopId && !state.data.shops.some((shop) => shop.id === shopId && shop.tenant_id === tenantId)) {
    throw new HttpError(404, "Shop nicht gefunden.", "SHOP_NOT_FOUND");
  }
  const { shippingClass, ...pack } = HANDLING_BY_SKU[variant.sku] ?? {};
  return ok({
    projections: [
      {
        productId: product.id,
        variantId: variant.id,
        shopId,
        version: HANDLING_VERSION,
        pack: { ...pack, inserts: pack.inserts ?? [] },
        shipping: { shippingClass: shippingClass ?? null },
      },
    ],
  });
}

export const HANDLING_ROUTES: Route[] = [tenantRoute("GET", "/api/products/:id/handling", handling)];
