// What the stock verdict of a queue order asks about each of its lines: how many pieces are
// wanted, and how to find the variant (the station's own id, else the line's first code) and a
// set's components (the product id).
import { lineCodes, wmsVariantId } from "./line-codes.js";
import { isPackableLineItem, orderedQtyNet } from "./order-lines.js";
import { fieldsOf, readList, readObject, type OrderRecord } from "./order-record.js";
import { orderShopType } from "./order-shippable.js";
import { lineProductId } from "./set-components.js";

export interface OrderStockLine {
  want: number;
  variantId: string | null;
  /** The first code to resolve when the line has no station variant. */
  code: string | null;
  productId: string | null;
  /** False only when the line says its product is no set; otherwise its set components are asked for. */
  maybeSet: boolean;
}

/** The packable lines with a net quantity above 0. */
export function orderStockLines(order: OrderRecord): OrderStockLine[] {
  const shopType = orderShopType(order);
  return readList(order.line_items)
    .filter((line) => orderedQtyNet(line) > 0 && isPackableLineItem(line, shopType))
    .map((line) => ({
      want: orderedQtyNet(line),
      variantId: wmsVariantId(line),
      code: lineCodes(line)[0] ?? null,
      productId: lineProductId(line),
      maybeSet: readObject(fieldsOf(line).product)?.is_set !== false,
    }));
}
