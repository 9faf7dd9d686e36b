// What the stock verdict of a queue order asks about each of its lines: how many pieces are
// wanted, how to find the variant (the station's own id, else the line's first code), and whether
// the line may be a set whose components carry the stock.
import { isWmsVariantId, lineCodes, wmsVariantId } from "./line-codes.js";
import type { OrderRecord } from "./order-record.js";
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

/** The packable lines with a net quantity above 0. */
export function orderStockLines(order: OrderRecord): OrderStockLine[] {
  return buildLines(order).map((line) => {
    const productId = setProductIdOf(line.li);
    return {
      want: line.ordered,
      variantId: wmsVariantId(line.li),
      code: lineCodes(line.li)[0] ?? null,
      productId: isWmsVariantId(productId) ? productId : null,
      setCandidate: isSetCandidate(line),
    };
  });
}
