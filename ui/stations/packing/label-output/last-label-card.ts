// "Letztes Label erneut drucken" in the start view: the label this station created last, printed
// again from the label store (a jammed or smeared label). The same shipment, never a new one.
import { errorToast, fmtDate, h, toast } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import { deviceStore } from "../../../core/storage/device-store.js";
import { getPersistedLabel, type LabelPayload } from "../../../devices/labels/label-store.js";
import { dispatchPrint, type DispatchOptions } from "./dispatch.js";
import { lastLabelLine, readLastLabel, type LastLabelEntry } from "./logic/last-label.js";
import { hasPrintableOrderLabel } from "./logic/order-label.js";
import { shipmentOf } from "./order-label.js";

export const LAST_LABEL_KEY = "packtisch.lastLabel";
export const NO_LAST_LABEL_TEXT = "Noch kein Label an dieser Station erzeugt.";
export const NOT_IN_ARCHIVE_TEXT = "Dieses Label liegt nicht mehr im Archiv — den Auftrag unter „Aufträge“ öffnen und dort nachdrucken.";

interface KeyStore {
  getJson(key: string): unknown;
  setJson(key: string, value: unknown): unknown;
}

export interface LastLabelDeps {
  store: KeyStore;
  loadLabel(orderId: string): Promise<LabelPayload | null>;
  print(options: DispatchOptions): Promise<boolean>;
}

export const STATION_LAST_LABEL: LastLabelDeps = {
  store: deviceStore,
  loadLabel: getPersistedLabel,
  print: (options) => dispatchPrint(options),
};

/** Notes the label just created as this station's last one (only a reference; the label is in the label store). */
export function rememberLastLabel(entry: LastLabelEntry, store: KeyStore = deviceStore): void {
  store.setJson(LAST_LABEL_KEY, entry);
}

export function lastLabelCard(life: Lifetime, deps: LastLabelDeps = STATION_LAST_LABEL): HTMLElement {
  const entry = readLastLabel(deps.store.getJson(LAST_LABEL_KEY));
  let busy = false;

  async function reprint(last: LastLabelEntry): Promise<void> {
    if (busy) return;
    busy = true;
    button.disabled = true;
    try {
      const stored = await deps.loadLabel(last.orderId);
      if (life.released) return;
      if (!stored || !hasPrintableOrderLabel(stored)) {
        toast(NOT_IN_ARCHIVE_TEXT, { type: "warn", title: "Nachdruck" });
        return;
      }
      await deps.print({ automatic: false, includeReturnLabel: false, shipment: shipmentOf(stored), isActive: () => !life.released });
    } catch (error) {
      if (!life.released) errorToast(error, "Nachdruck");
    } finally {
      busy = false;
      button.disabled = false;
    }
  }

  const button = h(
    "button",
    { type: "button", class: "last-label-button", disabled: !entry, onClick: () => entry && void reprint(entry), lifetime: life },
    h("span", { class: "last-label-icon", "aria-hidden": "true" }, "⎙"),
    h("span", { class: "last-label-title" }, "Letztes Label erneut drucken"),
    h("span", { class: "last-label-line" }, entry ? lastLabelLine(entry, (ms) => fmtDate(new Date(ms).toISOString())) : NO_LAST_LABEL_TEXT),
  );
  return h(
    "section",
    { class: "queue-card last-label-card" },
    button,
    h("p", { class: "last-label-note" }, "Dieselbe Sendungsnummer — das alte Etikett darf nicht mehr aufs Paket."),
  );
}
