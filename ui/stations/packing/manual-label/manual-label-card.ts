// The start view's card "Label ohne Auftrag": loads the warehouse's carrier accounts once per
// mount and the carrier status, then opens the booking dialog with the carriers that may book.
import { errorToast, guard, h, toast } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import { manualCarrierOptions, type ManualAccount } from "./logic/manual-label.js";
import { STATION_MANUAL_LABEL_CALLS, type ManualLabelCalls } from "./manual-label-calls.js";
import { MANUAL_LABEL_TITLE, openManualLabelDialog } from "./manual-label-dialog.js";

export const MANUAL_LABEL_CARD_TEXT = "Ersatzteil, Muster oder B2B-Paket — nur EU, mit Grund.";
export const NO_MANUAL_CARRIER_TEXT = "Für dieses Lager ist kein Versender hinterlegt, der Labels ohne Auftrag buchen kann (DHL ist ausgenommen).";

export function manualLabelCard(life: Lifetime, ctx: { warehouseId: string | null }, calls: ManualLabelCalls = STATION_MANUAL_LABEL_CALLS): HTMLElement {
  let accounts: Promise<readonly ManualAccount[]> | null = null;

  async function open(): Promise<void> {
    accounts ??= calls.loadAccounts(ctx.warehouseId, life.signal);
    let loaded: readonly ManualAccount[];
    try {
      loaded = await accounts;
    } catch (error) {
      accounts = null; // the next click asks again
      if (!life.released) errorToast(error, MANUAL_LABEL_TITLE);
      return;
    }
    const states = await calls.carrierStates();
    if (life.released) return;
    const options = manualCarrierOptions(loaded, states);
    if (options.length === 0) {
      toast(NO_MANUAL_CARRIER_TEXT, { type: "warn", title: MANUAL_LABEL_TITLE });
      return;
    }
    openManualLabelDialog({ options, warehouseId: ctx.warehouseId, calls, lifetime: life });
  }

  return h(
    "section",
    { class: "queue-card manual-label-card" },
    h("h3", null, MANUAL_LABEL_TITLE),
    h("p", { class: "manual-label-card-text" }, MANUAL_LABEL_CARD_TEXT),
    h(
      "button",
      { type: "button", class: "manual-label-open", lifetime: life, onclick: guard(open, { title: MANUAL_LABEL_TITLE }) },
      "Label ohne Auftrag erstellen",
    ),
  );
}
