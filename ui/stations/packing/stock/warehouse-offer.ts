// "Ware in anderem Lager": when the whole order lies in one other warehouse, the packer may move
// the station there, so that carrier account, sender and stock issue follow that warehouse.
import { h, openModal } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import { dialogLifetime, tieModal } from "../../../core/kit/modal-lifetime.js";
import type { WarehouseStock } from "../logic/stock-info.js";

export type OfferAnswer = "switch" | "here" | "cancel";

/** The navigation parameter that asks the pack view for the offer: set when the list opens an order. */
export const WAREHOUSE_OFFER_PARAM = "warehouseOffer";

/** Asks; closing the dialog in any other way counts as "Hier packen". The first answer wins. */
export function askWarehouseSwitch(orderNumber: string, warehouse: WarehouseStock, owner?: Lifetime | null): Promise<OfferAnswer> {
  return new Promise((resolve) => {
    const lifetime = dialogLifetime(owner);
    let answer: OfferAnswer = "here";
    const choose = (choice: OfferAnswer) => (close: () => void) => {
      answer = choice;
      close();
    };
    const { label } = warehouse;
    const handle = openModal({
      title: "Ware in anderem Lager",
      body: h(
        "p",
        { class: "warehouse-offer" },
        `Auftrag ${orderNumber}: Der Bestand liegt komplett in ${label}. Auf Lager ${label} wechseln und dort packen? ` +
          `(DHL-Konto, Absender und Bestandsabzug laufen dann über ${label}.)`,
      ),
      actions: [
        { label: "Abbrechen", class: "ghost", onClick: choose("cancel") },
        { label: "Hier packen", onClick: choose("here") },
        { label: "Wechseln & packen", class: "primary", onClick: choose("switch") },
      ],
      onClose: () => resolve(answer),
    });
    tieModal(handle, lifetime);
  });
}
