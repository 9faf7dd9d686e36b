// The catalogue seen from an order line: one entry per variant with its product's title, the
// codes, unit weight and price a channel puts on the line. Built once from the fixed catalogue.
import { DEMO_TENANT_ID } from "../session/tenants.js";
import { seedCatalogue } from "./catalogue.js";

export interface Article {
  productId: string;
  variantId: string;
  sku: string;
  ean: string;
  productTitle: string;
  /** "Default Title" for articles without variants, as Shopify and WooCommerce name them. */
  variantTitle: string;
  /** Unit weight in grams. */
  grams: number;
  /** Unit price in EUR as the channels send it. */
  price: string;
  isSet: boolean;
  tenantId: string;
}

function articlesOf(): Article[] {
  const { products, variants } = seedCatalogue();
  return variants.map((variant) => {
    const product = products.find((p) => p.id === variant.product_id)!;
    return {
      productId: product.id,
      variantId: variant.id,
      sku: variant.sku,
      ean: variant.barcode,
      productTitle: product.title,
      variantTitle: variant.title,
      grams: variant.grams,
      price: variant.price,
      isSet: product.is_set,
      tenantId: variant.tenant_id,
    };
  });
}

const ALL_ARTICLES = articlesOf();
const BY_TENANT_AND_SKU = new Map(ALL_ARTICLES.map((a) => [`${a.tenantId}/${a.sku}`, a]));

/** The demo tenant's articles. */
export const ARTICLES: readonly Article[] = ALL_ARTICLES.filter((a) => a.tenantId === DEMO_TENANT_ID);

export function articleBySku(sku: string, tenantId = DEMO_TENANT_ID): Article {
  const article = BY_TENANT_AND_SKU.get(`${tenantId}/${sku}`);
  if (!article) throw new Error(`no demo article ${sku}`);
  return article;
}
