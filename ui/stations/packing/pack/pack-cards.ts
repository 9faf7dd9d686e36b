// The cards the pack view mounts for the open order (packing material, package weight, carrier
// and route, the finish bar with its steps, the label and its finish block) and the problem
// report, wired to each other: a new material's tare redraws the weight comparison, a weight
// change reaches the carrier's rules, and every change recomputes the open points and the gate.
import { hostBridge } from "../../../core/host.js";
import { h } from "../../../core/kit/index.js";
import { getStationProfile } from "../../../devices/printing/print-profile-store.js";
import { trackingOnlyShipment } from "../carriers/logic/carrier-types.js";
import { mountCarrierCard, type KeptCarrierChoice } from "../carrier-card/index.js";
import { mountFinishBar } from "../finish/index.js";
import { createLabelFlow, finishBlock, labelCard, type LabelStation } from "../label/index.js";
import { dispatchPrint, findExistingOrderLabel, openPrintAdjustment, printDeliveryNote } from "../label-output/index.js";
import { mountMaterialCard, type KeptMaterial } from "../materials/index.js";
import type { Address, OrderRecord } from "../logic/order-record.js";
import { allPacked } from "../logic/pack-lines.js";
import { fulfillmentTrackingNumber } from "../logic/ship-state.js";
import { openPackProblemDialog, type PackMismatch } from "../problem/index.js";
import { mountWeightCard, type PackScale } from "../weight/index.js";
import type { PackCardContext } from "./pack-card.js";

export interface CardHosts {
  weight: HTMLElement;
  material: HTMLElement;
  carrier: HTMLElement;
  finish: HTMLElement;
  steps: HTMLElement;
}

export interface PackCards {
  /** Something the cards read changed (online state): recompute. */
  refresh(): void;
  /** Enter or the label button: the finish bar's checks, then the label action. */
  requestLabel(): void;
  /** A scan packed the last unit. */
  completeAfterScan(): void;
  reportProblem(mismatch: PackMismatch | null, onReported: () => void): void;
  /** A label exists for the order (or it was found shipped): scans and counting stop. */
  hasLabel(): boolean;
  /** A label run is under way. */
  labelPending(): boolean;
  /** The label gate with the inputs of now. */
  canCreateLabel(): boolean;
  /** What a saved pack job keeps of the parcel and its route. */
  kept(): KeptCardFields;
}

/** The parcel and route of a saved pack job, handed back to the cards on resume. */
export interface KeptCardFields {
  material: KeptMaterial;
  carrier: KeptCarrierChoice;
}

export interface PackCardsOptions {
  /** The view's one scale stream (reused across orders). */
  scale: PackScale;
  online(): boolean;
  warehouseId: string | null;
  /** The view's station parts for labels (its booking outlives the order). */
  station: LabelStation;
  /** The view now shows this order (after an address edit or a reload after the label). */
  currentOrder(): OrderRecord;
  /** "▣ Zur Übersicht" (or back to the orders in read-only mode). */
  leave(): void;
  /** The hold dialog preset for an address problem; null while holds are not available. */
  holdForAddress: ((note: string) => void) | null;
  /** The carrier card's address editor saved a corrected delivery address. */
  onAddressSaved(address: Address): void;
  /** A resumed pack job's parcel and route. */
  restore?: KeptCardFields | null;
  /** After every change of the parcel, its route or the label (the pack job is saved). */
  onJobChange?(): void;
}

/** The label profile: print right after a label; DHL as ZPL only to a ZPL label printer of the desktop host. */
function labelPrinting(): { autoPrint: boolean; zplLabels: boolean } {
  const profile = getStationProfile("label");
  return { autoPrint: profile.autoprint, zplLabels: hostBridge() !== null && profile.printer !== "" && profile.format === "zpl" };
}

export function mountPackCards(hosts: CardHosts, context: PackCardContext, options: PackCardsOptions): PackCards {
  const { lifetime, readOnly } = context;
  // The cards call each other back; each callback runs only after all of them are mounted.
  let changed = { material: () => {}, weight: () => {}, carrier: () => {}, label: () => {} };
  // Reads the cards only when a label runs, after all of them are mounted.
  const flow = createLabelFlow(
    {
      lifetime,
      readOnly,
      warehouseId: options.warehouseId,
      order: options.currentOrder,
      lines: context.lines,
      weightG: () => weight.weightG(),
      gate: () => finish.labelGate(),
      choice: () => carrier.choice(),
      decideOnce: () => carrier.decideOnce(),
      printing: labelPrinting,
      onChange: () => changed.label(),
    },
    options.station,
  );
  const hasLabel = () => flow.shipment() !== null;
  const material = mountMaterialCard(hosts.material, { ...context, onChange: () => changed.material(), restore: options.restore?.material });
  const weight = mountWeightCard(hosts.weight, { ...context, scale: options.scale, tareG: () => material.tareG(), onChange: () => changed.weight(), hasLabel });
  const carrier = mountCarrierCard(hosts.carrier, {
    ...context,
    warehouseId: options.warehouseId,
    weightG: () => weight.weightG(),
    material,
    hasLabel,
    onChange: () => changed.carrier(),
    holdForAddress: options.holdForAddress ?? undefined,
    onAddressSaved: options.onAddressSaved,
    restore: options.restore?.carrier,
  });
  const inputs = () => ({
    weightG: weight.weightG(),
    expectedG: weight.expectedG(),
    online: options.online(),
    hasLabel: hasLabel(),
    material: material.material(),
    dimsMm: material.dimsMm(),
    carrierReady: carrier.ready(),
    carrierCode: carrier.choice().credential.carrierCode,
    addressResult: carrier.choice().addressResult,
    labelPending: flow.pending(),
    labelBusyText: flow.busyText(),
  });
  const barHost = h("div", { class: "pack-finish-bar-host" });
  const blockHost = h("div", { class: "pack-finish-block-host" });
  hosts.finish.replaceChildren(barHost, blockHost);
  const finish = mountFinishBar(barHost, hosts.steps, { ...context, inputs, onLabel: (run) => void flow.labelAction(run) });
  const card = labelCard(lifetime);
  hosts.carrier.append(card.element);

  /** What Enter may start: no run under way and the gate passes. */
  function canCreateLabel(): boolean {
    return !flow.pending() && finish.labelGate();
  }

  function showBlock(): void {
    const shipment = flow.shipment();
    if (!shipment) return blockHost.replaceChildren();
    const isActive = () => !lifetime.released;
    blockHost.replaceChildren(
      finishBlock(lifetime, shipment, readOnly, {
        reprint: (kept) => dispatchPrint({ automatic: false, shipment: kept, includeReturnLabel: false, isActive }),
        adjustPrint: (kept) => openPrintAdjustment(kept, { isActive }),
        deliveryNote: () => printDeliveryNote({ order: options.currentOrder(), warehouseId: options.warehouseId }),
        next: () => void options.station.openNext(),
        leave: options.leave,
      }),
    );
  }

  function refreshAll(): void {
    if (lifetime.released) return;
    finish.refresh();
    card.show({ allPacked: allPacked(context.lines()), online: options.online(), hasLabel: hasLabel() });
  }

  let shownShipment = flow.shipment();
  const jobChanged = () => options.onJobChange?.();
  changed = {
    material: () => {
      weight.refresh();
      refreshAll();
      jobChanged();
    },
    weight: () => {
      carrier.weightChanged();
      refreshAll();
    },
    carrier: () => {
      refreshAll();
      jobChanged();
    },
    label: () => {
      refreshAll();
      jobChanged();
      if (flow.shipment() !== shownShipment) {
        shownShipment = flow.shipment();
        showBlock();
      }
    },
  };
  context.onLinesChange(refreshAll);
  refreshAll();
  if (readOnly) void showShippedOrder();

  /** The read-only view of a shipped order: its label where one is kept, else its tracking number. */
  async function showShippedOrder(): Promise<void> {
    const order = options.currentOrder();
    const found = await findExistingOrderLabel(order).catch(() => null);
    if (lifetime.released) return;
    const shipment = found ?? trackingOnlyShipment(fulfillmentTrackingNumber(order));
    blockHost.replaceChildren(
      finishBlock(lifetime, shipment, true, {
        reprint: (kept) => dispatchPrint({ automatic: false, shipment: kept, includeReturnLabel: false }),
        adjustPrint: (kept) => openPrintAdjustment(kept),
        deliveryNote: async () => {},
        next: () => {},
        leave: options.leave,
      }),
    );
  }

  return {
    refresh: refreshAll,
    requestLabel: () => finish.requestLabel(),
    completeAfterScan: () => finish.completeAfterScan(),
    reportProblem: (mismatch, onReported) => openPackProblemDialog({ lifetime, order: context.order, mismatch, onReported }),
    hasLabel,
    labelPending: () => flow.pending(),
    canCreateLabel,
    kept: () => {
      const { carton, dimsMm, editedByHand } = material.dimsState();
      return { material: { cartonId: carton?.id ?? null, dims: dimsMm, editedByHand }, carrier: carrier.kept() };
    },
  };
}
