// Which title to show for an order line. The marketplace title in `title`/`name` stays as it is
// for shipping and audit; the station prefers the master-data title.
import { fieldsOf, readObject } from "./order-record.js";
import { firstNonBlank } from "./order-values.js";

/** The master-data title of the line's article, "" when the line carries none. */
export function canonicalProductTitle(line: unknown): string {
  const fields = fieldsOf(line);
  const variant = readObject(fields.variant) ?? {};
  return firstNonBlank(
    readObject(fields.product)?.title,
    fields._wmsProductTitle,
    fields.canonical_product_title,
    fields.canonicalProductTitle,
    readObject(variant.product)?.title,
    variant.product_title,
    variant.productTitle,
  );
}

/** Shopify and WooCommerce name variantless products "Default Title"; containment is the test. */
export function isDefaultVariantTitle(text: unknown): boolean {
  return typeof text === "string" && /default/i.test(text);
}

export function productDisplayTitle(line: unknown, fallback = "—"): string {
  const canonical = canonicalProductTitle(line);
  if (canonical) return canonical;
  const fields = fieldsOf(line);
  const variantTitles = [fields.variant_title, fields.variantTitle, readObject(fields.variant)?.title];
  const isDefaultVariant = [fields.title, ...variantTitles].some(isDefaultVariantTitle);
  const candidates = isDefaultVariant
    ? [
        fields.product_title,
        fields.productTitle,
        fields.name,
        isDefaultVariantTitle(fields.title) ? undefined : fields.title,
        ...variantTitles.filter((title) => !isDefaultVariantTitle(title)),
        fields.sku,
      ]
    : [fields.title, fields.name, fields.product_title, fields.productTitle, ...variantTitles, fields.sku];
  return firstNonBlank(...candidates) || fallback;
}
