// The station's parts the label flow works with: the server, the device store, the label store,
// printing, dialogs and toasts. One set per pack view; tests of the flow hand in their own.
import type { Api } from "../../../core/api/api.js";
import { confirmModal, errorToast, toast } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import { session } from "../../../core/session/session-state.js";
import { tenantIdOf } from "../../../core/session/tenant.js";
import { deviceStore } from "../../../core/storage/device-store.js";
import { uuid } from "../../../core/uuid.js";
import { persistLabel } from "../../../devices/labels/label-store.js";
import { getStationProfile } from "../../../devices/printing/print-profile-store.js";
import { getCarrierAdapter } from "../carriers/index.js";
import { runCustomsGate, stationGateEnv } from "../customs/index.js";
import { recordOverride } from "../finish/override-record.js";
import { dispatchPrint, labelFromOrder, rememberLastLabel } from "../label-output/index.js";
import { toOrderRecord, type OrderRecord } from "../logic/order-record.js";
import { recordEvent } from "../logic/pack-learn.js";
import { markOrderShipped, recordPackReason } from "../logic/shipped-session.js";
import { expressReminder } from "./express-reminder.js";
import { markCartOrderPacked } from "../carts/index.js";
import { createLabelBooking } from "./label-booking.js";
import type { LabelStation } from "./label-flow.js";
import { shipmentOf } from "./label-shipment.js";
import { createStatusRecorder, type StatusRecorder } from "./status-recording.js";

export interface StationLinks {
  /** The pack view's lifetime. */
  viewLife: Lifetime;
  api: Api;
  /** The view now shows this order. */
  replaceOrder(order: OrderRecord): void;
  invalidateStock(variantIds: string[]): void;
  openNext(): Promise<void>;
}

const log = (message: string) => console.warn(message);

export function stationStatusRecorder(api: Api): StatusRecorder {
  return createStatusRecorder({ calls: api, store: deviceStore, newKey: uuid, log });
}

export function createLabelStation({ viewLife, api, replaceOrder, invalidateStock, openNext }: StationLinks): LabelStation {
  const readOrder = (orderId: string) => api.order(orderId).then((answer) => toOrderRecord((answer as { data?: unknown } | null)?.data));
  const labelSize = () => getStationProfile("label").size;
  return {
    viewLife,
    // A label booking is never tied to the view: it ends with its answer, wherever the packer went.
    booking: createLabelBooking({
      store: deviceStore,
      newKey: uuid,
      now: Date.now,
      readOrder: async (orderId) => {
        const order = await readOrder(orderId);
        if (!order) throw new Error(`order ${orderId} unreadable`);
        return order;
      },
      labelFromOrder: (order) => labelFromOrder(order, { size: labelSize() }),
      // A repeated booking goes to the carrier it was first sent to, whatever the card shows now.
      createLabel: (context, call) => getCarrierAdapter(context.credential.carrierCode).createLabel(context, call),
      log,
    }),
    readOrder: (orderId) => readOrder(orderId).catch(() => null),
    confirm: (title, text) => confirmModal(title, text, { confirmLabel: "OK" }),
    toast: ({ text, title, tone, timeoutMs }) => void toast(text, { type: tone, title, timeout: timeoutMs }),
    errorToast: (error, title) => void errorToast(error, title),
    replaceOrder,
    shipmentOf: (label) => shipmentOf(label, labelSize()),
    invalidateStock,
    markOrderShipped(orderId, shipment) {
      markOrderShipped(orderId, shipment);
      // A shipped order's compartments are done, wherever the packer went meanwhile.
      markCartOrderPacked(orderId);
    },
    recordPackReason,
    appendPackReason: (orderId, note) => api.appendOrderNote(orderId, "pack_reason", note, { idempotencyKey: uuid() }),
    persistLabel: (orderId, shipment) => persistLabel(orderId, { ...shipment }),
    rememberLastLabel,
    status: stationStatusRecorder(api),
    recordOverride: (order, points, choice) => recordOverride(order, points, choice, { calls: api, session, newKey: uuid, now: () => new Date() }),
    learn: (input) => recordEvent(deviceStore, tenantIdOf(session.tenant), input, uuid(), new Date()),
    print: (options) => dispatchPrint(options),
    expressReminder: () => expressReminder(viewLife),
    customsGate: (order, isActive) => runCustomsGate(order, stationGateEnv(isActive, api)),
    openNext,
    now: Date.now,
    log,
  };
}
