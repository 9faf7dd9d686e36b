// The pack lines as the customs card sees them: the destination market (a third country only),
// the rows it shows, and a net weight saved at the table laid onto the lines of that variant.
import { dhlConsigneeA2 } from "../../carriers/logic/destination.js";
import { parseShippingAddress } from "../../carriers/logic/units.js";
import { wmsVariantId } from "../../logic/line-codes.js";
import { lineGramsPerUnit } from "../../logic/line-weight.js";
import { fieldsOf, readObject, type OrderRecord } from "../../logic/order-record.js";
import { trimmedText } from "../../logic/order-values.js";
import type { PackLine } from "../../logic/pack-lines.js";
import { isThirdCountry } from "../../logic/queue-zones.js";

/** The destination's code (the address's own, else the carriers' reading), when it is a third country; else null. */
export function customsMarket(order: Pick<OrderRecord, "shipping_address">): string | null {
  const own = trimmedText(parseShippingAddress(order)?.country_code).toUpperCase();
  const market = own || dhlConsigneeA2(order).toUpperCase();
  return isThirdCountry(market) ? market : null;
}

export interface CustomsRow {
  /** Position in the pack lines. */
  index: number;
  sku: string;
  title: string;
  gramsPerUnit: number | null;
  variantId: string | null;
  /** The product when the line names it by the station's own id; else it is looked up by the variant. */
  productId: string | null;
}

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;

function stationProductId(line: unknown): string | null {
  const fields = fieldsOf(line);
  const candidate = trimmedText(fields.product_id) || trimmedText(readObject(fields.product)?.id);
  return UUID.test(candidate) ? candidate : null;
}

/** One row per line that is neither a set's header nor a component that cannot be scanned. */
export function customsRows(lines: readonly PackLine[]): CustomsRow[] {
  return lines.flatMap((line, index) => {
    if (line.isSetParent || line._scannable === false) return [];
    const fields = fieldsOf(line.li);
    return [
      {
        index,
        sku: trimmedText(fields.sku) || trimmedText(readObject(fields.variant)?.sku),
        title: trimmedText(fields._wmsProductTitle) || trimmedText(fields.title),
        gramsPerUnit: lineGramsPerUnit(line.li),
        variantId: wmsVariantId(line.li),
        productId: stationProductId(line.li),
      },
    ];
  });
}

/** What a redraw of the rows depends on: scans and counting leave it alone, so typed fields survive them. */
export function customsRowsKey(rows: readonly CustomsRow[]): string {
  return JSON.stringify(rows.map((row) => [row.index, row.gramsPerUnit, row.variantId, row.productId]));
}

/** The lines with the variant's unit weight set to `grams` (the other lines are the same objects). */
export function withVariantWeight(lines: readonly PackLine[], variantId: string, grams: number): PackLine[] {
  return lines.map((line) => {
    if (wmsVariantId(line.li) !== variantId) return line;
    const variant = readObject(fieldsOf(line.li).variant) ?? {};
    return { ...line, li: { ...line.li, variant: { ...variant, weight: grams, grams } } };
  });
}
