// The variant record as the server sends it: the full list item with measures and pictures,
// the slim item of booking screens, and the barcode rows.
import type { Catalogue, Variant } from "../../data/catalogue/catalogue.js";
import { productImagePath } from "../../data/catalogue/images.js";

const HOST_FORM = /^(?:[a-z0-9.-]+|\[[0-9a-f:.]+\])(?::\d{1,5})?$/i;

/** Picture URLs are absolute, on the address the client reached this server by. */
export function mediaBase(host: string | undefined): string {
  return `http://${host !== undefined && HOST_FORM.test(host) ? host : "127.0.0.1"}`;
}

export function productTitleOf(catalogue: Catalogue, variant: Variant): string {
  return catalogue.products.find((p) => p.id === variant.product_id)?.title ?? "";
}

export function slimVariantItem(catalogue: Catalogue, variant: Variant) {
  return {
    id: variant.id,
    product_id: variant.product_id,
    sku: variant.sku,
    barcode: variant.barcode,
    title: variant.title,
    product_title: productTitleOf(catalogue, variant),
    grams: variant.grams,
    status: variant.status,
  };
}

export function variantItem(catalogue: Catalogue, variant: Variant, base: string) {
  const [length, width, height] = variant.dimensions;
  const src = base + productImagePath(variant.product_id);
  return {
    ...slimVariantItem(catalogue, variant),
    length_value: length,
    width_value: width,
    height_value: height,
    dimension_unit_code: "CMT",
    price: variant.price,
    image_src: src,
    product_image_src: src,
    expand: { image: { src }, images: [{ src }] },
  };
}

export function barcodeRows(variant: Variant) {
  return [
    { barcode: variant.barcode, is_primary: true, variant_id: variant.id },
    ...variant.alternative_barcodes.map((barcode) => ({ barcode, is_primary: false, variant_id: variant.id })),
  ];
}

export const allBarcodes = (variant: Variant): string[] => [variant.barcode, ...variant.alternative_barcodes];
