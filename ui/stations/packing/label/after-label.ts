// What follows a booked label (or an order found shipped): the shipment recorded in the session
// and on this device, the label handed to printing at once, the server told, the packer told, the
// express reminder, and the next order in an automatic run. Work for the origin order always happens; visible effects
// only while that order is still on screen.
import type { Lifetime } from "../../../core/kit/lifetime.js";
import type { DispatchOptions } from "../label-output/index.js";
import { trackingOnlyShipment, type LabelResult, type Shipment } from "../carriers/logic/carrier-types.js";
import { isOttoShop } from "../carriers/logic/label-format.js";
import type { OpenPoint } from "../logic/pack-finish.js";
import type { OverrideChoice } from "../logic/pack-override.js";
import { wmsVariantId } from "../logic/line-codes.js";
import { orderExpressSignal } from "../logic/express-meta.js";
import type { LearnInput } from "../logic/pack-learn.js";
import type { OrderRecord } from "../logic/order-record.js";
import { orderShopType } from "../logic/order-shippable.js";
import { selectedLines } from "../logic/pack-lines.js";
import { orderNumberText } from "../logic/pack-preflight.js";
import type { ShipmentDetails } from "../logic/shipped-session.js";
import type { Notice } from "./label-checks.js";
import { parcelReasonOf, type LabelOrigin } from "./logic/label-origin.js";
import { carrierItemises, isSubsetShipment } from "./logic/label-subset.js";
import { LABEL_TEXTS, labelCreatedText, ottoReturnText, parcelReasonNote, SHIPPED_TITLE } from "./logic/label-texts.js";
import { needsStatusPatch, shipmentStatusPatch } from "./logic/ship-status.js";
import type { StatusRecorder } from "./status-recording.js";

export interface AfterLabelEnv {
  /** The pack view's lifetime: retries of the status change run while it lives. */
  viewLife: Lifetime;
  isActive(): boolean;
  notify(notice: Notice): void;
  readOrder(orderId: string): Promise<OrderRecord | null>;
  /** While active: the view shows this order from now on. */
  replaceOrder(order: OrderRecord): void;
  /** While active: the view's shipment; the finish block shows it. */
  showShipment(shipment: Shipment): void;
  shipmentOf(label: LabelResult | Shipment): Promise<Shipment>;
  invalidateStock(variantIds: string[]): void;
  markOrderShipped(orderId: string, shipment: ShipmentDetails): void;
  recordPackReason(orderId: string, reason: string): void;
  appendPackReason(orderId: string, note: string): Promise<unknown>;
  persistLabel(orderId: string, shipment: Shipment): Promise<void>;
  rememberLastLabel(entry: { orderId: string; number: string; trackingNumber: string | null; at: number }): void;
  status: StatusRecorder;
  recordOverride(order: OrderRecord, points: readonly OpenPoint[], choice: OverrideChoice): Promise<unknown>;
  learn(input: LearnInput): void;
  print(options: DispatchOptions): Promise<boolean>;
  expressReminder(): Promise<void>;
  /** The customs gate of the shipment's own order; its dialog names the order when it is no longer on screen. */
  customsGate(order: OrderRecord, isActive: () => boolean): Promise<void>;
  openNext(): Promise<void>;
  now(): number;
  log(message: string): void;
}

export interface Override {
  points: readonly OpenPoint[];
  choice: OverrideChoice;
}

/** The order was shipped elsewhere: kept as shipped here, no label. */
export function showAlreadyShipped(origin: LabelOrigin, trackingNumber: string | null, env: AfterLabelEnv): void {
  const shipment = trackingOnlyShipment(trackingNumber);
  env.markOrderShipped(origin.orderId, { trackingNumber });
  if (env.isActive()) env.showShipment(shipment);
}

function keepShopId(reloaded: OrderRecord, origin: LabelOrigin): OrderRecord {
  return reloaded.shop_id || !origin.order.shop_id ? reloaded : { ...reloaded, shop_id: origin.order.shop_id };
}

/** The ordered combination of the order (not the packed counts), as pack learning keys it. */
function learnInput(origin: LabelOrigin): LearnInput {
  const lines = origin.lines.filter((line) => !line.isSetParent);
  return {
    items: lines.map((line) => ({ variantId: wmsVariantId(line.li), qty: line.ordered })),
    cartonPresetId: origin.carton?.id ?? null,
    lengthMm: origin.dimsMm?.lengthMm,
    widthMm: origin.dimsMm?.widthMm,
    heightMm: origin.dimsMm?.heightMm,
    weightG: origin.weightG !== null && origin.weightG > 0 ? origin.weightG : undefined,
    carrier: origin.carrierCode,
  };
}

async function recordStatus(origin: LabelOrigin, shipment: Shipment, wholeOrder: boolean, env: AfterLabelEnv): Promise<void> {
  if (!needsStatusPatch(origin.carrierCode, shipment.trackingNumber)) return;
  const patch = shipmentStatusPatch(origin.lines, wholeOrder, origin.order.status);
  const stored = await env.status.record(origin.order, patch, env.viewLife);
  if (!env.isActive()) return;
  if (stored) env.replaceOrder(keepShopId(stored, origin));
  else env.notify({ text: LABEL_TEXTS.statusFailed, title: SHIPPED_TITLE, tone: "warn", timeoutMs: 10_000 });
}

function tellOttoReturn(origin: LabelOrigin, shipment: Shipment, env: AfterLabelEnv): void {
  if (!isOttoShop(orderShopType(origin.order)) || !env.isActive()) return;
  if (shipment.returnTracking) env.notify({ text: ottoReturnText(shipment.returnTracking), title: LABEL_TEXTS.ottoReturnTitle, tone: "ok", timeoutMs: 8000 });
  else env.notify({ text: LABEL_TEXTS.ottoReturnMissing, title: LABEL_TEXTS.ottoReturnTitle, tone: "warn", timeoutMs: 9000 });
}

/** Steps 11 to 27 of the label sequence. */
export async function afterLabel(
  origin: LabelOrigin,
  label: LabelResult | Shipment,
  { wholeOrder, override }: { wholeOrder: boolean; override: Override | null },
  env: AfterLabelEnv,
): Promise<void> {
  const shipment = await env.shipmentOf(label);
  if (env.isActive()) env.showShipment(shipment);

  // A DHL subset leaves the rest of the order in the queue.
  if (!(carrierItemises(origin.carrierCode) && isSubsetShipment(origin.lines)))
    env.markOrderShipped(origin.orderId, { ...shipment, carrier: origin.carrierCode });
  await env.persistLabel(origin.orderId, shipment).catch((error) => env.log(`label of order ${origin.orderId} not stored: ${String(error)}`));
  env.rememberLastLabel({ orderId: origin.orderId, number: orderNumberText(origin.order), trackingNumber: shipment.trackingNumber, at: env.now() });
  // Printing needs nothing of what follows: the label goes to paper while the server is told.
  const printing = origin.autoPrint ? env.print({ automatic: origin.automatic, shipment, isActive: env.isActive }) : Promise.resolve(false);

  const reloaded = await env.readOrder(origin.orderId);
  if (reloaded && env.isActive()) env.replaceOrder(keepShopId(reloaded, origin));
  env.invalidateStock(selectedLines(origin.lines).flatMap((line) => wmsVariantId(line.li) ?? []));

  await recordStatus(origin, shipment, wholeOrder, env);
  if (env.isActive()) env.notify({ text: labelCreatedText(shipment.trackingNumber), title: SHIPPED_TITLE, tone: "ok" });
  if (override)
    await env.recordOverride(origin.order, override.points, override.choice).catch((error) => env.log(`override of order ${origin.orderId}: ${String(error)}`));

  const reason = parcelReasonOf(origin);
  if (reason) {
    const note = parcelReasonNote(reason);
    env.recordPackReason(origin.orderId, note);
    await env.appendPackReason(origin.orderId, note).catch((error) => env.log(`pack reason of order ${origin.orderId} not sent: ${String(error)}`));
  }
  tellOttoReturn(origin, shipment, env);
  env.learn(learnInput(origin));

  const printed = await printing;
  if (!origin.autoPrint && env.isActive()) env.notify({ text: LABEL_TEXTS.autoPrintOff, title: SHIPPED_TITLE, tone: "ok", timeoutMs: 4000 });

  // Also when the packer moved on: a customs block of this parcel must not pass unseen.
  await env.customsGate(origin.order, env.isActive);
  if (env.isActive() && orderExpressSignal(origin.order)) await env.expressReminder();
  // Without a print the label is not on the parcel yet: the order stays.
  if (origin.automatic && printed && env.isActive()) await env.openNext();
}
