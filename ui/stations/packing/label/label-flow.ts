// The label action of one open order: the button, Enter, the automatic mode and the last scan all
// end here. A pending mark serialises the runs (two triggers never book twice), the button tells
// what runs, and the run's effects follow its frozen origin, not whatever order is open later.
import type { Lifetime } from "../../../core/kit/lifetime.js";
import type { CarrierAdapter } from "../carriers/carrier-adapter.js";
import type { Shipment } from "../carriers/logic/carrier-types.js";
import type { OrderRecord } from "../logic/order-record.js";
import type { PackLine } from "../logic/pack-lines.js";
import { afterLabel, showAlreadyShipped, type AfterLabelEnv, type Override } from "./after-label.js";
import { checkAndBook, type CheckEnv, type Notice } from "./label-checks.js";
import { freezeOrigin, originActive, type LabelOrigin, type ShipmentChoice } from "./logic/label-origin.js";
import { LABEL_TEXTS, LABEL_TITLE } from "./logic/label-texts.js";

export interface LabelRequest {
  /** Started by the automatic mode or the last scan: no confirmation, no override. */
  automatic: boolean;
  /** Open points the packer overrode, recorded once the label exists. */
  override?: Override | null;
}

/** The open order as the pack view and its cards know it. */
export interface LabelOrderView {
  /** Ends when another order opens or the view closes. */
  lifetime: Lifetime;
  readOnly: boolean;
  warehouseId: string | null;
  order(): OrderRecord;
  lines(): readonly PackLine[];
  weightG(): number | null;
  /** The label gate with the inputs of now. */
  gate(): boolean;
  /** The carrier card's choice, or null without a carrier. */
  choice(): (ShipmentChoice & { adapter: CarrierAdapter }) | null;
  /** The shipping profile asked once more (before an automatic label). */
  decideOnce(): Promise<void>;
  /** Whether the label profile prints right after a label, and whether DHL labels come as ZPL. */
  printing(): { autoPrint: boolean; zplLabels: boolean };
  /** The pending mark, the button text or the shipment changed: redraw. */
  onChange(): void;
}

/** What the flow needs of the station beyond the order (server, device, dialogs). */
export interface LabelStation extends Omit<AfterLabelEnv, "isActive" | "notify" | "replaceOrder" | "showShipment" | "viewLife"> {
  viewLife: Lifetime;
  booking: CheckEnv["booking"];
  confirm(title: string, text: string): Promise<boolean>;
  toast(notice: Notice): void;
  errorToast(error: unknown, title: string): void;
  /** The view now shows this order (a reload after the label). */
  replaceOrder(order: OrderRecord): void;
}

export interface LabelFlow {
  /** The button, Enter, the automatic mode and the last scan (the finish bar checks their preconditions first). */
  labelAction(request: LabelRequest): Promise<void>;
  pending(): boolean;
  /** The button's text while a run shows one, else null. */
  busyText(): string | null;
  shipment(): Shipment | null;
}

export function createLabelFlow(view: LabelOrderView, station: LabelStation): LabelFlow {
  let pending = false;
  let busyText: string | null = null;
  let shipment: Shipment | null = null;

  function setBusy(text: string | null): void {
    busyText = text;
    view.onChange();
  }

  function isActive(origin: LabelOrigin): boolean {
    return originActive(origin, { shown: !view.lifetime.released, readOnly: view.readOnly, orderId: String(view.order().id), lines: view.lines() });
  }

  function freeze(automatic: boolean): { origin: LabelOrigin; adapter: CarrierAdapter } | null {
    const choice = view.choice();
    if (!choice) return null;
    const { adapter, ...shipmentChoice } = choice;
    const { autoPrint, zplLabels } = view.printing();
    const origin = freezeOrigin({
      ...shipmentChoice,
      order: view.order(),
      lines: view.lines(),
      readOnly: view.readOnly,
      warehouseId: view.warehouseId,
      weightG: view.weightG(),
      automatic,
      profileAutoPrint: autoPrint,
      zplLabels: zplLabels && adapter.code === "dhl",
    });
    return { origin, adapter };
  }

  function envFor(origin: LabelOrigin, adapter: CarrierAdapter): CheckEnv & AfterLabelEnv {
    const active = () => isActive(origin);
    return {
      ...station,
      adapter,
      isActive: active,
      notify: (notice) => active() && station.toast(notice),
      setButtonText: (text) => active() && setBusy(text),
      replaceOrder: (order) => station.replaceOrder(order),
      showShipment(next) {
        shipment = next;
        view.onChange();
      },
    };
  }

  /** The label sequence; stops quietly where the packer was already told why. */
  async function submitLabel(request: LabelRequest): Promise<void> {
    if (!view.gate()) {
      if (request.automatic) station.toast({ text: LABEL_TEXTS.autoHalted, title: LABEL_TITLE, tone: "warn" });
      return;
    }
    const frozen = freeze(request.automatic);
    if (!frozen) return;
    const { origin, adapter } = frozen;
    const env = envFor(origin, adapter);
    try {
      const outcome = await checkAndBook(origin, env);
      if (outcome.kind === "already-shipped") showAlreadyShipped(origin, outcome.trackingNumber, env);
      if (outcome.kind === "label") await afterLabel(origin, outcome.label, { wholeOrder: outcome.wholeOrder, override: request.override ?? null }, env);
    } catch (error) {
      if (env.isActive()) station.errorToast(error, LABEL_TITLE);
    } finally {
      setBusy(null);
    }
  }

  async function labelAction(request: LabelRequest): Promise<void> {
    if (pending || busyText !== null || shipment !== null || view.readOnly || view.lifetime.released) return;
    pending = true;
    view.onChange();
    try {
      if (request.automatic) {
        const before = { order: view.order(), lines: view.lines() };
        await view.decideOnce();
        // The profile answer is applied; anything else that moved meanwhile ends the automatic run.
        if (view.lifetime.released || view.order() !== before.order || view.lines() !== before.lines || shipment !== null) return;
      }
      await submitLabel(request);
    } finally {
      pending = false;
      view.onChange();
    }
  }

  return {
    labelAction,
    pending: () => pending,
    busyText: () => busyText,
    shipment: () => shipment,
  };
}
