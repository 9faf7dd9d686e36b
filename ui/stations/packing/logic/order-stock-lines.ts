// What the stock verdict of a queue order asks about each of its lines: how many pieces are
// wanted, how to find the variant (the station's own id, else the line's first code), and whether
// the line may be a set whose components carry the stock.
import { isWmsVariantId, lineCodes, lineSkuInfo, wmsVariantId } from "./line-codes.js";
import { isKauflandOrder } from "./marketplace-logo.js";
import type { LineItem, OrderRecord } from "./order-record.js";
import { buildLines } from "./pack-lines.js";
import { isSetCandidate, setProductIdOf } from "./set-lines.js";

export interface OrderStockLine {
  /** The net ordered quantity. */
  want: number;
  variantId: string | null;
  /** The first code, to resolve when the line has no station variant or product. */
  code: string | null;
  /** The line's own product in the station's id form. */
  productId: string | null;
  setCandidate: boolean;
}

/** The first code that names the article in the warehouse: a Kaufland line's `sku` is the offer id, its warehouse SKU sits on the variant. */
function articleCode(li: LineItem, kaufland: boolean): string | null {
  if (!kaufland) return lineCodes(li)[0] ?? null;
  const { sku, kauflandSku } = lineSkuInfo(li, true);
  return sku.toLowerCase() || (lineCodes(li).find((code) => code !== kauflandSku.toLowerCase()) ?? null);
}

/** The packable lines with a net quantity above 0. */
export function orderStockLines(order: OrderRecord): OrderStockLine[] {
  const kaufland = isKauflandOrder(order);
  return buildLines(order).map((line) => {
    const productId = setProductIdOf(line.li);
    return {
      want: line.ordered,
      variantId: wmsVariantId(line.li),
      code: articleCode(line.li, kaufland),
      productId: isWmsVariantId(productId) ? productId : null,
      setCandidate: isSetCandidate(line),
    };
  });
}
