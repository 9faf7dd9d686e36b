// The product catalogue of each tenant: products, their variants with every barcode (the primary
// EAN and the alternative ones printed on older packs or cartons), and set products whose
// components are other products. Ids are fixed; the demo tenant's first sixteen variants are the
// articles of the hand-written demo orders.
import { demoId } from "../ids.js";
import { DEMO_TENANT_ID, SECOND_TENANT_ID } from "../session/tenants.js";

export interface Product {
  id: string;
  tenant_id: string;
  title: string;
  /** A bundle sold as one line; its variant has no stock of its own. */
  is_set: boolean;
  status: "ACTIVE" | "ARCHIVED";
}

export interface Variant {
  id: string;
  tenant_id: string;
  product_id: string;
  sku: string;
  /** The primary barcode (EAN/GTIN). */
  barcode: string;
  /** Alternative barcodes, in the order they were added. */
  alternative_barcodes: string[];
  /** "Default Title" for articles without variants, as Shopify and WooCommerce name them. */
  title: string;
  /** Unit weight in grams. */
  grams: number;
  /** Length, width, height in centimetres. */
  dimensions: [number, number, number];
  /** Unit price in EUR as the channels send it. */
  price: string;
  status: "ACTIVE" | "ARCHIVED";
}

export interface SetItem {
  id: string;
  tenant_id: string;
  /** The set product. */
  product_id: string;
  /** The component product. */
  item_id: string;
  /** The pinned component variant; null lets the packer take any variant of the component. */
  item_variant_id: string | null;
  /** Pieces per set. */
  quantity: number;
}

export interface Catalogue {
  products: Product[];
  variants: Variant[];
  setItems: SetItem[];
}

type VariantRow = [n: number, sku: string, barcode: string, title: string, grams: number, price: string, alternatives?: string[]];
interface ProductRow {
  n: number;
  title: string;
  variants: VariantRow[];
  archived?: number[];
  dimensions?: [number, number, number];
}

const DEMO_PRODUCTS: ProductRow[] = [
  {
    n: 1,
    title: "Hundefutter Lamm 10 kg",
    dimensions: [60, 40, 12],
    variants: [[1, "HF-10", "4260123450017", "Default Title", 10150, "39.90", ["4260123459991"]]],
  },
  {
    n: 2,
    title: "Kauknochen",
    variants: [
      [2, "KS-03", "4260123450024", "3er Pack", 180, "4.50"],
      [30, "KS-05", "4260123450246", "5er Pack", 290, "6.90"],
    ],
    archived: [30],
  },
  { n: 3, title: "Katzenbett", dimensions: [50, 40, 15], variants: [[3, "KB-M", "4260123450031", "M", 1200, "34.90"]] },
  { n: 4, title: "Hundeleine Leder", variants: [[4, "LL-RT", "4260123450048", "rot", 220, "19.90", ["4260123450444"]]] },
  { n: 5, title: "Vitamin D3 Kapseln", variants: [[5, "VD3-60", "4260123450055", "60 Stück", 60, "12.90", ["4260123450550", "04260123450055"]]] },
  { n: 6, title: "Zink Tabletten", variants: [[6, "ZN-100", "4260123450062", "100 Stück", 95, "8.50"]] },
  { n: 7, title: "Magnesium Kapseln", variants: [[7, "MG-120", "4260123450079", "120 Stück", 140, "14.90"]] },
  { n: 8, title: "Omega-3 Kapseln", variants: [[8, "OM3-90", "4260123450086", "90 Stück", 160, "19.90"]] },
  { n: 9, title: "Mikrofasertücher 10er", variants: [[9, "MFT-10-BL", "4006381333931", "blau", 240, "9.99", ["4006381333900", "04006381333931"]]] },
  { n: 10, title: "Bürstenset 12-teilig", variants: [[10, "BS-12", "4006381333948", "Default Title", 650, "24.90"]] },
  { n: 11, title: "Thermoskanne 1 l", variants: [[11, "TK-1L", "4006381333955", "edelstahl", 480, "22.90"]] },
  { n: 12, title: "Gartenschere 500", variants: [[12, "GS-500", "4260987650013", "Default Title", 310, "24.90", ["4260987650990"]]] },
  {
    n: 13,
    title: "Gartenhandschuhe",
    variants: [
      [13, "GH-S", "4260987650020", "S", 90, "7.90"],
      [14, "GH-M", "4260987650037", "M", 95, "7.90"],
    ],
  },
  { n: 15, title: "Pflanzerde 20 l", dimensions: [55, 35, 12], variants: [[15, "PE-20", "4260987650044", "Default Title", 8200, "9.49"]] },
  { n: 16, title: "Schneidebrett Kunststoff", variants: [[16, "SK-200", "4006381333962", "Default Title", 520, "12.50"]] },
  {
    n: 17,
    title: "Hundehalsband Nylon",
    variants: [
      [17, "HH-S", "4260123450109", "S", 60, "11.90"],
      [18, "HH-M", "4260123450116", "M", 70, "12.90"],
      [19, "HH-L", "4260123450123", "L", 85, "13.90"],
    ],
  },
  { n: 18, title: "Katzenstreu klumpend 12 l", dimensions: [45, 30, 15], variants: [[20, "KST-12", "4260123450130", "Default Title", 6800, "14.99"]] },
  { n: 19, title: "Katzenbrunnen 2 l", variants: [[21, "KBR-2L", "4260123450147", "weiß", 950, "29.90"]] },
  { n: 20, title: "Fellpflegeöl 500 ml", variants: [[22, "FPO-500", "4260123450154", "Default Title", 560, "16.90"]] },
  { n: 21, title: "Vitamin B12 Tropfen", variants: [[23, "B12-50", "4260123450161", "50 ml", 110, "17.90", ["4260123451618"]]] },
  { n: 22, title: "Kurkuma Kapseln", variants: [[24, "KU-120", "4260123450178", "120 Stück", 150, "15.90"]] },
  { n: 23, title: "Spülschwämme 6er", variants: [[25, "SPS-6", "4006381333979", "gelb", 80, "3.49"]] },
  { n: 24, title: "Gießkanne 10 l", dimensions: [55, 20, 35], variants: [[26, "GK-10", "4260987650051", "grün", 900, "12.90"]] },
  { n: 25, title: "Tomatensamen Bio", variants: [[27, "TS-BIO", "4260987650068", "Default Title", 15, "2.99"]] },
  { n: 26, title: "Küchenrolle Bambus", variants: [[28, "KR-BAM", "4006381333986", "Default Title", 300, "8.90"]] },
  // Sets: sold as one line, packed as their components.
  { n: 40, title: "Welpen-Starterset", dimensions: [35, 25, 12], variants: [[40, "SET-WELPE", "4260123450901", "Default Title", 700, "39.90"]] },
  { n: 41, title: "Vitamin-Kur 3er Set", variants: [[41, "SET-VITAL", "4260123450918", "Default Title", 300, "32.90"]] },
  { n: 42, title: "Garten-Starterset", dimensions: [60, 40, 15], variants: [[42, "SET-GARTEN", "4260987650907", "Default Title", 8800, "39.90"]] },
];

/** [set product, component product, pinned variant or null, pieces per set] */
const DEMO_SET_ITEMS: Array<[set: number, item: number, variant: number | null, quantity: number]> = [
  [40, 2, 2, 2],
  [40, 4, 4, 1],
  [40, 17, null, 1],
  [41, 5, 5, 1],
  [41, 6, 6, 1],
  [41, 7, 7, 1],
  [42, 12, 12, 1],
  [42, 13, null, 2],
  [42, 15, 15, 1],
];

/** The second tenant stocks some of the same articles under its own ids. */
const SECOND_PRODUCTS: ProductRow[] = [
  { n: 501, title: "Mikrofasertücher 10er", variants: [[501, "MFT-10-BL", "4006381333931", "blau", 240, "9.99"]] },
  { n: 502, title: "Thermoskanne 1 l", variants: [[502, "TK-1L", "4006381333955", "edelstahl", 480, "22.90"]] },
  { n: 503, title: "Schneidebrett Kunststoff", variants: [[503, "SK-200", "4006381333962", "Default Title", 520, "12.50"]] },
];

export const SET_PRODUCT_IDS = { welpe: demoId("product", 40), vital: demoId("product", 41), garten: demoId("product", 42) } as const;

function catalogueOf(tenantId: string, rows: readonly ProductRow[], setItems: typeof DEMO_SET_ITEMS): Catalogue {
  const products: Product[] = [];
  const variants: Variant[] = [];
  const setProducts = new Set(setItems.map(([set]) => set));
  for (const row of rows) {
    const archived = new Set(row.archived ?? []);
    products.push({ id: demoId("product", row.n), tenant_id: tenantId, title: row.title, is_set: setProducts.has(row.n), status: "ACTIVE" });
    for (const [n, sku, barcode, title, grams, price, alternatives = []] of row.variants) {
      variants.push({
        id: demoId("variant", n),
        tenant_id: tenantId,
        product_id: demoId("product", row.n),
        sku,
        barcode,
        alternative_barcodes: alternatives,
        title,
        grams,
        dimensions: row.dimensions ?? [20, 15, 8],
        price,
        status: archived.has(n) ? "ARCHIVED" : "ACTIVE",
      });
    }
  }
  const items = setItems.map(([set, item, variant, quantity], i) => ({
    id: demoId("setItem", i + 1),
    tenant_id: tenantId,
    product_id: demoId("product", set),
    item_id: demoId("product", item),
    item_variant_id: variant === null ? null : demoId("variant", variant),
    quantity,
  }));
  return { products, variants, setItems: items };
}

export function seedCatalogue(): Catalogue {
  const demo = catalogueOf(DEMO_TENANT_ID, DEMO_PRODUCTS, DEMO_SET_ITEMS);
  const second = catalogueOf(SECOND_TENANT_ID, SECOND_PRODUCTS, []);
  return {
    products: [...demo.products, ...second.products],
    variants: [...demo.variants, ...second.variants],
    setItems: demo.setItems,
  };
}
