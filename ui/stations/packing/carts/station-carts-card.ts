// The start view's card "▣ Packwagen von der Station nehmen": the carts of the station warehouse
// at the station or on their way; a click unloads one. "Alle Wagen" opens the status dialog.
import { api as defaultApi, type Api } from "../../../core/api/api.js";
import { empty, errorToast, guard, h, toast } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import type { ViewContext } from "../../../core/shell/view-contract.js";
import { openPackwagenStatusDialog } from "../cart-status/index.js";
import { cartTable } from "./cart-table.js";
import { loadPackwagenHandoff } from "./handoff.js";
import { cartRowsOf, PW_STATUS_DE, type CartRow } from "./logic/cart-records.js";
import { isStationCart } from "./logic/cart-queue.js";
import { openCart } from "./open-cart.js";
import { onCartListsReload, reloadCartLists } from "./ready-carts.js";

export const STATION_CARTS_TEXTS = Object.freeze({
  title: "▣ Packwagen von der Station nehmen",
  hint: "Wähle den Wagen, der an deiner Station steht — die Fächer werden geladen und Auftrag für Auftrag gepackt.",
  all: "Alle Wagen",
  noWarehouse: "Kein Lager gewählt (oben im Badge wählen).",
  empty: "Keine Wagen an der Station in diesem Lager.",
  failedTitle: "Packwagen",
  failed: "Wagen konnten nicht geladen werden.",
  noWave: "Wagen ist an der Station, aber keiner Wave zugeordnet. Bitte Wave-Bindung prüfen.",
});

export function stationCartsCard(life: Lifetime, ctx: ViewContext, api: Api = defaultApi): HTMLElement {
  const texts = STATION_CARTS_TEXTS;
  const body = h("div", { class: "cart-station-body" });
  let seq = 0;
  // One cart opens at a time; a second click while its plan loads is swallowed.
  let opening = false;

  async function open(cart: CartRow): Promise<void> {
    if (opening) return;
    opening = true;
    body.setAttribute("aria-busy", "true");
    try {
      const handoff = await loadPackwagenHandoff(api, cart, life.signal);
      // The packer went elsewhere (a scanned order) while the plan loaded: that wins.
      if (life.released) return;
      await openCart(ctx, cart, handoff);
      if (!handoff) toast(texts.noWave, { type: "warn", title: texts.failedTitle });
    } catch (error) {
      if (!life.released) errorToast(error, texts.failedTitle);
    } finally {
      opening = false;
      body.removeAttribute("aria-busy");
    }
  }

  function draw(carts: CartRow[]): void {
    if (carts.length === 0) return void body.replaceChildren(empty(texts.empty));
    const rows = carts.map((cart) => [
      h("button", { type: "button", class: "cart-open", lifetime: life, onclick: () => void open(cart) }, cart.label ?? "—"),
      cart.barcode ?? "—",
      cart.type_name ?? "—",
      PW_STATUS_DE[cart.operational_status ?? ""] ?? cart.operational_status ?? "—",
    ]);
    body.replaceChildren(cartTable("cart-station-table", ["Nummer", "Barcode", "Typ", "Status"], rows));
  }

  async function load(): Promise<void> {
    if (!ctx.warehouseId) return void body.replaceChildren(empty(texts.noWarehouse));
    const mine = ++seq;
    try {
      const carts = cartRowsOf(await api.packwagenCarts({ warehouseId: ctx.warehouseId }, { signal: life.signal })).filter(isStationCart);
      if (mine === seq && !life.released) draw(carts);
    } catch (error) {
      if (mine !== seq || life.released) return;
      errorToast(error, texts.failedTitle);
      body.replaceChildren(empty(texts.failed));
    }
  }

  life.add(onCartListsReload(() => void load()));
  void load();
  return h(
    "section",
    { class: "queue-card cart-card cart-station-card" },
    h(
      "div",
      { class: "cart-card-head" },
      h("h3", null, texts.title),
      h(
        "button",
        {
          type: "button",
          class: "ghost cart-all",
          lifetime: life,
          onclick: guard(() => openPackwagenStatusDialog(ctx.warehouseId || null, ctx, reloadCartLists)),
        },
        texts.all,
      ),
    ),
    h("p", { class: "cart-card-hint" }, texts.hint),
    body,
  );
}
