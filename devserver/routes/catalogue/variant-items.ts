// The variant record as the server sends it: the full list item with measures and pictures,
// the slim item of booking screens, and the barcode rows.
import type { Catalogue, Variant } from "../../data/catalogue/catalogue.js";
import { productImagePath } from "../../data/catalogue/images.js";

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

/** Pictures are server-relative paths: the station loads them with the session's token. */
export function variantItem(catalogue: Catalogue, variant: Variant) {
  const [length, width, height] = variant.dimensions;
  const src = productImagePath(variant.product_id);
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
