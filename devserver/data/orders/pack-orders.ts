// Orders made to measure for the pack view's tests and benchmark: an open eBay order (lines with
// the station's own variant ids) with the given demo articles, or with `articles` new articles of
// their own (SKU "PACK-001" …, an EAN each), so a long checklist has a distinct
// code per line.
import { demoId } from "../ids.js";
import type { DemoData } from "../seed.js";
import { DEMO_TENANT_ID } from "../session/tenants.js";
import { HAMBURG_WAREHOUSE_ID, LEIPZIG_WAREHOUSE_ID } from "../warehouses/warehouses.js";
import { buildOrder, type DemoOrder, type OrderLine } from "./orders.js";
import { SHOP_IDS } from "./shops.js";

export const PACK_ORDER_FIRST_NO = 90_000;
const NUMBER_PREFIX = "PK-";
/** Product and variant numbers of the generated articles. */
const ARTICLE_FIRST_NO = 0x90000;

export interface PackOrderRequest {
  /** Demo articles by SKU with their quantities. */
  lines?: Array<{ sku: string; qty: number }>;
  /** That many new articles, one line each with `qty` pieces. */
  articles?: number;
  qty?: number;
}

/** A new article of the demo tenant (one product with one variant) in the catalogue. */
export function addDemoArticle(
  data: DemoData,
  article: { productId: string; variantId: string; sku: string; barcode: string; title: string; grams: number; price: string },
): void {
  const { productId, variantId, sku, barcode, title, grams, price } = article;
  data.catalogue.products.push({ id: productId, tenant_id: DEMO_TENANT_ID, title, is_set: false, status: "ACTIVE" });
  data.catalogue.variants.push({
    id: variantId,
    tenant_id: DEMO_TENANT_ID,
    product_id: productId,
    sku,
    barcode,
    alternative_barcodes: [],
    title: "Default Title",
    grams,
    dimensions: [10, 10, 5],
    price,
    status: "ACTIVE",
  });
}

function generatedArticles(data: DemoData, orderNo: number, count: number, qty: number): OrderLine[] {
  return Array.from({ length: count }, (_, i) => {
    const n = ARTICLE_FIRST_NO + (orderNo - PACK_ORDER_FIRST_NO) * 1000 + i;
    const sku = `PACK-${String(i + 1).padStart(3, "0")}`;
    const title = `Packartikel ${i + 1}`;
    const productId = demoId("product", n);
    const variantId = demoId("variant", n);
    const barcode = `29${String(n).padStart(11, "0")}`;
    addDemoArticle(data, { productId, variantId, sku, barcode, title, grams: 100 + i, price: "4.90" });
    return {
      id: `pk-${orderNo}-${i + 1}`,
      variant_id: variantId,
      product_id: productId,
      sku,
      ean: barcode,
      title,
      product_title: title,
      variant_title: "Default Title",
      quantity: qty,
      price: "4.90",
      requires_shipping: true,
      grams: 100 + i,
      product: { id: productId, title, is_set: false },
      variant: { sku, weight: 100 + i, grams: 100 + i, title: "Default Title", product_title: title },
    };
  });
}

/** Adds the order to the demo tenant and returns it. */
export function addPackOrder(data: DemoData, request: PackOrderRequest, nowMs: number): DemoOrder {
  const orderNo = PACK_ORDER_FIRST_NO + data.orders.filter((order) => order.record.order_number?.startsWith(NUMBER_PREFIX)).length;
  const shop = data.shops.find((candidate) => candidate.id === SHOP_IDS.ebay);
  if (!shop) throw new Error("no eBay demo shop");
  const demoLines = request.lines ?? [];
  const order = buildOrder(
    {
      shop: "ebay",
      number: `${NUMBER_PREFIX}${orderNo}`,
      customer: {
        first_name: "Petra",
        last_name: "Packtest",
        address1: "Lagerweg 7",
        zip: "20095",
        city: "Hamburg",
        country: "Deutschland",
        country_code: "DE",
        email: "petra.packtest@example.de",
      },
      lines: demoLines.length > 0 ? demoLines : [{ sku: "HF-10", qty: 1 }],
      ageMin: 30,
      shipByMin: 600,
    },
    orderNo,
    shop,
    nowMs,
    { [HAMBURG_WAREHOUSE_ID]: "pickable", [LEIPZIG_WAREHOUSE_ID]: "none" },
  );
  if (request.articles) order.record.line_items = generatedArticles(data, orderNo, request.articles, request.qty ?? 1);
  data.orders.push(order);
  return order;
}
