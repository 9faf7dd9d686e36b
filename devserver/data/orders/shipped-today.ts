// The demo tenant's orders shipped today, for the shipped-orders archive: thirty labelled
// shipments spread from midnight to the seed's moment (a real PDF label stored with each, some
// orders only partly shipped, one shipped in two parcels), and one order shipped yesterday whose
// note was changed today, so a list asked for today's changes returns it without its belonging
// to today's shipments.
import { makePdf } from "../documents/pdf.js";
import { HAMBURG_WAREHOUSE_ID, LEIPZIG_WAREHOUSE_ID } from "../warehouses/warehouses.js";
import { generationMoment, randomOrderSpec, seededRandom } from "./order-generator.js";
import { buildOrder, type DemoOrder, type OrderRecord, type Shipment, type StockLevel } from "./orders.js";
import { SHOP_IDS, type Shop } from "./shops.js";

/** Ids of the archive's orders start here, beside the crowd's and before the made-to-measure ones. */
export const SHIPPED_TODAY_FIRST_NO = 80_000;
export const SHIPPED_TODAY_COUNT = 30;
/** Every fifth order shipped today holds this article, so an article filter narrows the list to a known set. */
export const SHIPPED_TODAY_MARKER_SKU = "SPS-6";
const SHIPPED_TODAY_SEED = 0x4a8;
const MINUTE_MS = 60_000;

/** Index (0-based) of the orders only partly shipped: the first line left, the rest is still open. */
const PARTIAL = new Set([4, 11, 19, 26]);
const PARTIAL_REMAINDER_SKUS = ["KS-03", "LL-RT"];

function localMidnight(ms: number): number {
  const day = new Date(ms);
  return new Date(day.getFullYear(), day.getMonth(), day.getDate()).getTime();
}

function labelOf(shipment: Pick<Shipment, "tracking_number">, record: OrderRecord): string {
  const name = `${record.customer.first_name} ${record.customer.last_name}`;
  return makePdf({
    widthMm: 101.6,
    heightMm: 152.4,
    lines: ["DHL Paket", shipment.tracking_number, name, record.order_number ?? record.shop_order_id],
  }).toString("base64");
}

function shipmentAt(record: OrderRecord, suffix: number, skuLines: OrderRecord["line_items"], atMs: number): Shipment {
  const tracking = `00340434${String(SHIPPED_TODAY_FIRST_NO + suffix).padStart(12, "0")}`;
  const at = new Date(atMs).toISOString();
  const shipment: Shipment = {
    id: `shp-${record.id.slice(-6)}-${suffix}`,
    tracking_number: tracking,
    tracking_numbers: [tracking],
    package_info: {
      products: skuLines.map((line) => ({ sku: line.sku, quantity: line.quantity - (line.cancelled_quantity ?? 0), title: line.title })),
      label_required: true,
    },
    label_data: "",
    service: "dhl",
    shipped_at: at,
    created_at: at,
  };
  shipment.label_data = labelOf(shipment, record);
  return shipment;
}

/** An order built as open and then shipped (wholly, partly or in two parcels) at `shippedMs`. */
function shippedOrder(order: DemoOrder, index: number, shippedMs: number, twoParcels: boolean): void {
  const record = order.record;
  const goods = record.line_items.filter((line) => line.sku !== "");
  const partial = PARTIAL.has(index);
  const shipped = partial ? goods.slice(0, 1) : goods;
  const no = (index + 1) * 10;
  record.fulfillments =
    twoParcels && shipped.length > 1
      ? [shipmentAt(record, no + 1, shipped.slice(0, 1), shippedMs - 30 * MINUTE_MS), shipmentAt(record, no + 2, shipped.slice(1), shippedMs)]
      : [shipmentAt(record, no + 1, shipped, shippedMs)];
  record.fulfillment_status = partial ? "PARTIALLY_SHIPPED" : "SHIPPED";
  record.status = partial ? "PENDING" : "COMPLETED";
  // The server stamps the order's own shipping time only once everything has left.
  record.shipped_at = partial ? null : new Date(shippedMs).toISOString();
  record.updated_at = new Date(shippedMs).toISOString();
}

/** Hamburg has the goods of the partly shipped remainders, as for the other demo orders. */
const STOCK: Record<string, StockLevel> = { [HAMBURG_WAREHOUSE_ID]: "pickable", [LEIPZIG_WAREHOUSE_ID]: "none" };

export function seedShippedToday(anchorMs: number, shops: readonly Shop[]): DemoOrder[] {
  const random = seededRandom(SHIPPED_TODAY_SEED);
  const moment = generationMoment(anchorMs);
  const midnight = localMidnight(anchorMs);
  // Spread over the day so far, the newest a minute before the seed's moment.
  const span = Math.max(0, anchorMs - MINUTE_MS - midnight);
  const shippedAt = (i: number) => midnight + Math.floor((span * (i + 1)) / SHIPPED_TODAY_COUNT);
  let twoParcelsLeft = true;
  return Array.from({ length: SHIPPED_TODAY_COUNT + 1 }, (_, i) => {
    const orderNo = SHIPPED_TODAY_FIRST_NO + i;
    const { shipByMin: _deadline, express: _express, ...spec } = randomOrderSpec(random, orderNo, moment);
    if (i % 5 === 0 && !spec.lines.some((line) => "sku" in line && line.sku === SHIPPED_TODAY_MARKER_SKU)) {
      spec.lines = [...spec.lines, { sku: SHIPPED_TODAY_MARKER_SKU, qty: 1 }];
    }
    // A partly shipped order keeps a second article open.
    if (PARTIAL.has(i) && spec.lines.length < 2) {
      const remainder = PARTIAL_REMAINDER_SKUS.find((sku) => !spec.lines.some((line) => "sku" in line && line.sku === sku))!;
      spec.lines = [...spec.lines, { sku: remainder, qty: 1 }];
    }
    const order = buildOrder(
      spec,
      orderNo,
      shops.find((shop) => shop.id === SHOP_IDS[spec.shop])!,
      anchorMs,
      STOCK,
    );
    const today = i < SHIPPED_TODAY_COUNT;
    // The first wholly shipped order of several lines left in two parcels.
    const twoParcels = twoParcelsLeft && today && !PARTIAL.has(i) && order.record.line_items.filter((line) => line.sku !== "").length > 1;
    if (twoParcels) twoParcelsLeft = false;
    shippedOrder(order, i, today ? shippedAt(i) : midnight - 6 * 60 * MINUTE_MS, twoParcels);
    const record = order.record;
    record.created_at = new Date(Math.min(Date.parse(record.created_at), Date.parse(record.fulfillments[0].shipped_at) - 60 * MINUTE_MS)).toISOString();
    if (!today) {
      record.note_attributes = [...record.note_attributes, { name: "pack_reason", value: "Kunde hat nachgefragt" }];
      record.updated_at = new Date(anchorMs).toISOString();
    }
    return order;
  });
}
