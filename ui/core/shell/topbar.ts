// The top bar: the view's title and subtitle, the station chip, and the places of the carrier
// status button, the booking journal and the realtime indicator.
import { bindCarrierStatusLight } from "../carriers/index.js";
import { clear, h, iconSvg } from "../kit/index.js";
import type { Warehouse } from "../warehouses/warehouse-record.js";
import { stationName } from "../warehouses/warehouse-record.js";

export interface TopbarActions {
  openPrinterSettings(): void;
  openJournal?(): void;
}

export interface Topbar {
  element: HTMLElement;
  setTitle(title: string, subtitle: string): void;
  /** Re-renders the station chip; `printer` null means none is set up. */
  renderStationChip(warehouse: Warehouse | null, printer: string | null): void;
  /** The carrier status light; hidden until the server offers the carrier status. */
  carrierStatusButton: HTMLButtonElement;
  /** The realtime indicator mounts into this element. */
  realtimeSlot: HTMLElement;
}

export function createTopbar(actions: TopbarActions, mobileMenuButton: HTMLElement): Topbar {
  const title = h("h1", { class: "topbar-title" });
  const subtitle = h("div", { class: "topbar-subtitle" });
  const chipText = h("span", { class: "station-chip-text" });
  const stationChip = h(
    "button",
    { type: "button", class: "station-chip", title: "Druckeinstellungen öffnen", onClick: () => actions.openPrinterSettings() },
    h("span", { class: "icon-box", html: iconSvg("station") }),
    chipText,
  );
  const carrierStatusButton = h("button", {
    type: "button",
    class: "topbar-button carrier-status-button",
    title: "Systemstatus der Versender",
    "aria-label": "Systemstatus der Versender",
    hidden: true,
  });
  // The shell lives as long as the page, and so does the light's binding.
  bindCarrierStatusLight(carrierStatusButton);
  const journalButton = h(
    "button",
    {
      type: "button",
      class: "topbar-button journal-button",
      title: "Was wurde zuletzt gebucht? Hier auch zurücknehmen",
      "aria-label": "Buchungen",
      hidden: !actions.openJournal,
      onClick: () => actions.openJournal?.(),
    },
    h("span", { class: "icon-box", html: iconSvg("journal") }),
    h("span", { class: "journal-button-label" }, "Buchungen"),
  );
  const realtimeSlot = h("span", { class: "realtime-slot", title: "Realtime-Verbindung" });
  const element = h(
    "header",
    { class: "topbar" },
    mobileMenuButton,
    h("div", { class: "topbar-heading" }, title, subtitle),
    h("div", { class: "topbar-chips" }, stationChip, carrierStatusButton, journalButton, realtimeSlot),
  );

  return {
    element,
    setTitle(text, sub) {
      title.textContent = text;
      subtitle.textContent = sub;
    },
    renderStationChip(warehouse, printer) {
      clear(chipText).append(
        ...(warehouse ? ["Station ", h("b", null, stationName(warehouse)), " · "] : []),
        "Drucker ",
        h("b", null, printer ?? "nicht eingerichtet"),
      );
    },
    carrierStatusButton,
    realtimeSlot,
  };
}
