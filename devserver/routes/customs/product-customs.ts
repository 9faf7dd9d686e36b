// Tariff codes of products per market, and net weights of variants.
import { customsOf, type TariffCode } from "../../data/customs/customs.js";
import { HttpError, ok } from "../../http/reply.js";
import { tenantRoute, type Route, type TenantContext } from "../../http/router.js";
import { bodyField, invalidBody } from "../orders/body-fields.js";

const MIN_SOURCE_LENGTH = 3;

function productOf({ state, tenantId }: TenantContext, productId: string) {
  const product = state.data.catalogue.products.find((candidate) => candidate.id === productId && candidate.tenant_id === tenantId);
  if (!product) throw new HttpError(404, "Produkt nicht gefunden.", "PRODUCT_NOT_FOUND");
  return product;
}

const codeView = ({ id, variant_id, market, code, source, verified_at }: TariffCode) => ({ id, variant_id, market, code, source, verified_at });

function productCustoms(ctx: TenantContext) {
  const product = productOf(ctx, ctx.params.productId);
  const codes = customsOf(ctx.state.data).tariffCodes.filter((entry) => entry.tenantId === ctx.tenantId && entry.product_id === product.id);
  return ok({ tariffCodes: codes.map(codeView), setRule: null });
}

function text(value: unknown): string {
  return typeof value === "string" ? value.trim() : "";
}

/** Replaces the code of the product (empty variant) or of one of its variants for the market. */
function saveTariffCode(ctx: TenantContext) {
  const product = productOf(ctx, ctx.params.productId);
  const input = bodyField(ctx.body, "tariff_code");
  if (typeof input !== "object" || input === null || Array.isArray(input)) throw invalidBody("tariff_code fehlt.");
  const fields = input as Record<string, unknown>;
  const market = text(fields.market).toUpperCase();
  if (!/^[A-Z]{2}$/.test(market)) throw invalidBody("market muss ein ISO-Ländercode mit zwei Buchstaben sein.");
  const code = text(fields.code).replace(/[\s.-]+/g, "");
  if (!/^\d{6,12}$/.test(code)) throw invalidBody("Tarifcode: 6–12 Ziffern.");
  const variantId = text(fields.variant_id);
  const variants = ctx.state.data.catalogue.variants;
  if (variantId !== "" && !variants.some((variant) => variant.id === variantId && variant.product_id === product.id))
    throw invalidBody("variant_id gehört nicht zu diesem Produkt.");
  const verifiedAt = text(fields.verified_at);
  if (verifiedAt !== "" && !/^\d{4}-\d{2}-\d{2}$/.test(verifiedAt)) throw invalidBody("verified_at muss ein Datum JJJJ-MM-TT sein.");
  const world = customsOf(ctx.state.data);
  const same = (entry: TariffCode) =>
    entry.tenantId === ctx.tenantId && entry.product_id === product.id && entry.variant_id === variantId && entry.market === market;
  world.tariffCodes = world.tariffCodes.filter((entry) => !same(entry));
  const saved: TariffCode = {
    id: `tc-${product.id}-${variantId || "all"}-${market}`,
    tenantId: ctx.tenantId,
    product_id: product.id,
    variant_id: variantId,
    market,
    code,
    source: text(fields.source) || "API",
    verified_at: verifiedAt || null,
  };
  world.tariffCodes.push(saved);
  return ok({ tariffCode: codeView(saved) });
}

/** The article's net weight (not a parcel weight); user, time, source and the old value are kept. */
function saveNetWeight(ctx: TenantContext) {
  const variant = ctx.state.data.catalogue.variants.find((candidate) => candidate.id === ctx.params.variantId && candidate.tenant_id === ctx.tenantId);
  if (!variant) throw new HttpError(404, "Variante nicht gefunden.", "VARIANT_NOT_FOUND");
  const value = bodyField(ctx.body, "value");
  if (typeof value !== "number" || !Number.isFinite(value) || value <= 0) throw invalidBody("value muss über 0 liegen.");
  const unit = bodyField(ctx.body, "unit");
  if (unit !== "g" && unit !== "kg") throw invalidBody('unit muss "g" oder "kg" sein.');
  const source = text(bodyField(ctx.body, "source"));
  if (source.length < MIN_SOURCE_LENGTH) throw invalidBody(`source braucht mindestens ${MIN_SOURCE_LENGTH} Zeichen.`);
  const grams = Math.max(1, Math.round(unit === "kg" ? value * 1000 : value));
  customsOf(ctx.state.data).netWeights.push({
    variantId: variant.id,
    userId: ctx.user.id,
    at: new Date(ctx.state.settings.now()).toISOString(),
    source,
    oldGrams: variant.grams,
    grams,
  });
  variant.grams = grams;
  return ok({ success: true, grams });
}

export const PRODUCT_CUSTOMS_ROUTES: Route[] = [
  tenantRoute("GET", "/api/products/:productId/customs", productCustoms),
  tenantRoute("PUT", "/api/products/:productId/customs", saveTariffCode),
  tenantRoute("POST", "/api/product-variants/:variantId/net-weight", saveNetWeight),
];
