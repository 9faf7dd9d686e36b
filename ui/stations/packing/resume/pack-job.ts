// The pack view's side of the saved job: it is saved after every change of the lines, the parcel,
// the route or the label; leaving the order discards it; a resumed order gets its counts and its
// parcel back.
import { toast } from "../../../core/kit/index.js";
import type { RouteParams } from "../../../core/shell/route-info.js";
import { cartJob } from "../carts/index.js";
import type { OrderRecord } from "../logic/order-record.js";
import type { PackLine } from "../logic/pack-lines.js";
import type { KeptCardFields, PackCards } from "../pack/pack-cards.js";
import { applyPackedCounts, missingLinesText, type SavedCarrierFields, type SavedOrderJob } from "./logic/pack-session.js";
import { shipmentTokens } from "./logic/resume-check.js";
import { clearSession, loadSession, saveSession } from "./session-store.js";

/** The route parameter that marks an order opened to resume its saved job. */
export const RESUME_PARAM = "resume";

export const RESUME_TEXTS = Object.freeze({
  resumed: "Pack-Vorgang fortgesetzt.",
  cartResumed: "Wagen-Abladen fortgesetzt.",
  countsDropped: "Gespeicherte Zählung passt nicht mehr zum Auftrag — bitte neu zählen.",
});

export interface OpenPackJob {
  order: OrderRecord;
  lines: readonly PackLine[];
  cards: Pick<PackCards, "hasLabel" | "kept">;
}

function cartState() {
  const job = cartJob();
  return { cartContext: job?.cartContext ?? false, cart: job?.cart ?? null, cartEntries: job?.entries ?? [] };
}

function savedFields({ material, carrier }: KeptCardFields, warehouseId: string | null): SavedCarrierFields {
  return {
    dims: material.dims,
    selectedCartonId: material.cartonId,
    dimsManuallyEdited: material.editedByHand,
    selectedService: carrier.service,
    produktcode: carrier.produktcode,
    selectedWarehouseId: warehouseId,
    wasSoftFormatService: carrier.cameFromSoftFormat,
    paketReasonText: carrier.typedReason,
    extraServices: carrier.extraServices,
    extraServicesCarrierCode: carrier.extraServices.length > 0 ? carrier.extraServicesFor : null,
  };
}

function keptFields(job: SavedOrderJob): KeptCardFields {
  return {
    material: { cartonId: job.selectedCartonId ?? null, dims: job.dims ?? null, editedByHand: job.dimsManuallyEdited === true },
    carrier: {
      service: job.selectedService ?? null,
      produktcode: job.produktcode ?? null,
      extraServices: job.extraServices ?? [],
      extraServicesFor: job.extraServicesCarrierCode ?? null,
      cameFromSoftFormat: job.wasSoftFormatService === true,
      typedReason: job.paketReasonText ?? null,
    },
  };
}

/** Saves the open order's job (or, in a cart's context, the cart's); a single order with a label has none left. */
export function savePackJob(open: OpenPackJob, env: { readOnly: boolean; warehouseId: string | null }): void {
  if (env.readOnly) return;
  const cart = cartState();
  const hasLabel = open.cards.hasLabel();
  if (hasLabel && !cart.cartContext) return clearSession();
  saveSession({
    ...cart,
    readOnly: false,
    view: "pack",
    open: { order: open.order, lines: open.lines, hasLabel, carrier: savedFields(open.cards.kept(), env.warehouseId), shipments: shipmentTokens(open.order) },
  });
}

/** Back to the start view, or on to the next order, outside a cart: the order's job is given up. */
export function leaveOrderJob(): void {
  if (!cartState().cartContext) clearSession();
}

/** The saved job of the order when the view was opened to resume it. */
export function resumingJob(params: RouteParams, orderId: string): SavedOrderJob | null {
  if (params[RESUME_PARAM] !== "1") return null;
  const snapshot = loadSession();
  return snapshot?.view === "pack" && snapshot.pack.orderId === orderId ? snapshot.pack : null;
}

/**
 * The freshly built lines with the saved counts laid over them, and the parcel and route to hand
 * to the cards; the packer is told which saved lines the order no longer has.
 */
export function resumeOrderJob(job: SavedOrderJob, lines: readonly PackLine[]): { lines: PackLine[]; restore: KeptCardFields } {
  const applied = applyPackedCounts(lines, job);
  if (!applied.matched) toast(RESUME_TEXTS.countsDropped, { type: "warn" });
  if (applied.missing.length > 0) toast(missingLinesText(applied.missing), { type: "warn", timeout: 12_000 });
  toast(RESUME_TEXTS.resumed);
  return { lines: applied.lines, restore: keptFields(job) };
}
