// The demo articles the seeded orders are made of: one variant per article, with the codes,
// unit weight and price that order lines carry. Ids are fixed like every other demo id.
import { demoId } from "../ids.js";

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
}

const ROWS: Array<[sku: string, ean: string, productTitle: string, variantTitle: string, grams: number, price: string]> = [
  ["HF-10", "4260123450017", "Hundefutter Lamm 10 kg", "Default Title", 10150, "39.90"],
  ["KS-03", "4260123450024", "Kauknochen", "3er Pack", 180, "4.50"],
  ["KB-M", "4260123450031", "Katzenbett", "M", 1200, "34.90"],
  ["LL-RT", "4260123450048", "Hundeleine Leder", "rot", 220, "19.90"],
  ["VD3-60", "4260123450055", "Vitamin D3 Kapseln", "60 Stück", 60, "12.90"],
  ["ZN-100", "4260123450062", "Zink Tabletten", "100 Stück", 95, "8.50"],
  ["MG-120", "4260123450079", "Magnesium Kapseln", "120 Stück", 140, "14.90"],
  ["OM3-90", "4260123450086", "Omega-3 Kapseln", "90 Stück", 160, "19.90"],
  ["MFT-10-BL", "4006381333931", "Mikrofasertücher 10er", "blau", 240, "9.99"],
  ["BS-12", "4006381333948", "Bürstenset 12-teilig", "Default Title", 650, "24.90"],
  ["TK-1L", "4006381333955", "Thermoskanne 1 l", "edelstahl", 480, "22.90"],
  ["GS-500", "4260987650013", "Gartenschere 500", "Default Title", 310, "24.90"],
  ["GH-S", "4260987650020", "Gartenhandschuhe", "S", 90, "7.90"],
  ["GH-M", "4260987650037", "Gartenhandschuhe", "M", 95, "7.90"],
  ["PE-20", "4260987650044", "Pflanzerde 20 l", "Default Title", 8200, "9.49"],
  ["SK-200", "4006381333962", "Schneidebrett Kunststoff", "Default Title", 520, "12.50"],
];

export const ARTICLES: readonly Article[] = ROWS.map(([sku, ean, productTitle, variantTitle, grams, price], i) => ({
  productId: demoId("product", i + 1),
  variantId: demoId("variant", i + 1),
  sku,
  ean,
  productTitle,
  variantTitle,
  grams,
  price,
}));

export function articleBySku(sku: string): Article {
  const article = ARTICLES.find((a) => a.sku === sku);
  if (!article) throw new Error(`no demo article ${sku}`);
  return article;
}
