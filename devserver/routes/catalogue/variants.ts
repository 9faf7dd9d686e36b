// Product variants: the broad search a scanner code goes to (a case-insensitive part of the SKU,
// of any barcode or of the product title), exact filters, the detail and the barcode rows.
import type { Variant } from "../../data/catalogue/catalogue.js";
import { csvParam, invalidQuery, pageOf, pagingParams, textParam } from "../../http/query.js";
import { HttpError, ok } from "../../http/reply.js";
import { tenantRoute, type Route, type TenantContext } from "../../http/router.js";
import { allBarcodes, barcodeRows, productTitleOf, slimVariantItem, variantItem } from "./variant-items.js";

const DEFAULT_PER_PAGE = 50;
const MAX_PER_PAGE = 100;
const MAX_IDS = 100;

const collator = new Intl.Collator("de");

function variantOf({ state, tenantId, params }: TenantContext): Variant {
  const variant = state.data.catalogue.variants.find((v) => v.id === params.id && v.tenant_id === tenantId);
  if (!variant) throw new HttpError(404, "Variante nicht gefunden.", "VARIANT_NOT_FOUND");
  return variant;
}

function listVariants(ctx: TenantContext) {
  const { state, tenantId, query } = ctx;
  const { catalogue } = state.data;
  const paging = pagingParams(query, DEFAULT_PER_PAGE, MAX_PER_PAGE);
  const operational = textParam(query, "operational") !== "false";
  const search = textParam(query, "search")?.toLowerCase() ?? null;
  const sku = textParam(query, "sku")?.toLowerCase() ?? null;
  const barcode = textParam(query, "barcode")?.toLowerCase() ?? null;
  const productId = textParam(query, "product_id");
  const ids = csvParam(query, "ids");
  if (ids && ids.size > MAX_IDS) throw invalidQuery(`Höchstens ${MAX_IDS} ids pro Anfrage.`);
  const archivedProducts = new Set(catalogue.products.filter((p) => p.status === "ARCHIVED").map((p) => p.id));

  const hits = catalogue.variants.filter((variant) => {
    if (variant.tenant_id !== tenantId) return false;
    if (operational && (variant.status === "ARCHIVED" || archivedProducts.has(variant.product_id))) return false;
    if (productId !== null && variant.product_id !== productId) return false;
    if (ids && !ids.has(variant.id)) return false;
    const codes = allBarcodes(variant).map((code) => code.toLowerCase());
    if (sku !== null && variant.sku.toLowerCase() !== sku) return false;
    if (barcode !== null && !codes.includes(barcode)) return false;
    if (search !== null) {
      const fields = [variant.sku.toLowerCase(), ...codes, productTitleOf(catalogue, variant).toLowerCase()];
      if (!fields.some((text) => text.includes(search))) return false;
    }
    return true;
  });
  hits.sort((a, b) => collator.compare(productTitleOf(catalogue, a), productTitleOf(catalogue, b)) || collator.compare(a.sku, b.sku));
  const { rows, pagination } = pageOf(hits, paging, 0);
  const slim = textParam(query, "context") === "booking";
  return ok({ items: rows.map((variant) => (slim ? slimVariantItem(catalogue, variant) : variantItem(catalogue, variant))), pagination });
}

export const VARIANT_ROUTES: Route[] = [
  tenantRoute("GET", "/api/product-variants", listVariants),
  tenantRoute("GET", "/api/product-variants/:id", (ctx) => ok(variantItem(ctx.state.data.catalogue, variantOf(ctx)))),
  tenantRoute("GET", "/api/product-variants/:id/barcodes", (ctx) => ok({ barcodes: barcodeRows(variantOf(ctx)) })),
];
