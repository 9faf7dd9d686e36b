// "Packwagen — Status": every pack cart of the station warehouse with its status and bound wave,
// the normal release back to free for stuck empty carts, and the checked emergency release for a
// cart of a cancelled wave that still holds picked goods (owners and admins only). None of these
// calls carries an idempotency key, so every button is guarded against a second click.
import { api as appApi, type Api } from "../../../core/api/api.js";
import { isOutcomeUnknown } from "../../../core/api/error.js";
import { clear, errorToast, guard, h, loading, openModal, toast } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import { dialogLifetime, tieModal } from "../../../core/kit/modal-lifetime.js";
import type { ViewContext } from "../../../core/shell/view-contract.js";
import { loadPackwagenHandoff } from "../carts/handoff.js";
import { cartNumber, cartRowsOf, type CartRow } from "../carts/logic/cart-records.js";
import { cartTable, type CartTableState } from "./cart-table.js";
import { emergencyPanel, type EmergencyConfirmation, type EmergencyPanel } from "./emergency-panel.js";
import { loadCartBindings } from "./logic/cart-bindings.js";
import { NO_BINDINGS, sortCartsForOverview } from "./logic/cart-overview.js";
import { canEmergencyRelease, resetCartToFree } from "./logic/cart-release-rules.js";
import { emergencyPreviewOf, releasedOrderCount, type EmergencyPreview } from "./logic/emergency-check.js";

const HINT =
  "Alle Packwagen dieses Lagers mit aktuellem Status. Die normale Freigabe ist für hängengebliebene leere Wagen. Abgebrochene Wellen mit gepickter Ware benötigen die zusätzliche, servergeprüfte Notfallfreigabe durch Inhaber/Admin.";
const NO_WAREHOUSE = "Kein Lager gewählt (oben im Badge wählen).";
const BINDINGS_UNREADABLE = "Wellen-Zuordnung konnte nicht geladen werden — Spalte „Welle“ ist ohne Aussage.";

interface OpenCheck {
  cart: CartRow;
  life: Lifetime;
  panel: EmergencyPanel;
  preview: EmergencyPreview | null;
}

export function openPackwagenStatusDialog(warehouseId: string | null, ctx: ViewContext, onFreed: () => void, api: Api = appApi): void {
  const life = dialogLifetime();
  const counter = h("span", { class: "badge cart-status-counter" }, "—");
  const content = h("div", { class: "cart-status-content" });
  const state: CartTableState = {
    carts: [],
    bindings: NO_BINDINGS,
    mayEmergencyRelease: canEmergencyRelease(ctx),
    confirmingCartId: null,
    check: null,
  };
  let check: OpenCheck | null = null;
  let loadSeq = 0;

  const cartById = (id: string | undefined) => state.carts.find((cart) => cart.id === id);
  const cartOfEvent = (event: Event) => cartById((event.currentTarget as HTMLElement | null)?.dataset.cartId);

  function closeCheck(): void {
    check?.life.release();
    check = null;
    state.check = null;
  }

  function drawTable(): void {
    state.check = check ? { cartId: check.cart.id, element: check.panel.element } : null;
    const note = state.bindings.unreadable.size > 0 ? h("p", { class: "cart-status-note", role: "status" }, BINDINGS_UNREADABLE) : null;
    clear(content).append(cartTable(state, tableActions), ...(note ? [note] : []));
  }

  async function reload(): Promise<void> {
    const seq = ++loadSeq;
    state.confirmingCartId = null;
    closeCheck();
    if (!warehouseId) {
      counter.textContent = "—";
      clear(content).append(h("p", { class: "cart-status-muted" }, NO_WAREHOUSE));
      return;
    }
    clear(content).append(loading("Wagen laden …"));
    let carts: CartRow[];
    try {
      carts = sortCartsForOverview(cartRowsOf(await api.packwagenCarts({ warehouseId }, { signal: life.signal })));
    } catch (error) {
      if (life.released || seq !== loadSeq) return;
      counter.textContent = "—";
      clear(content).append(h("p", { class: "cart-status-muted" }, "Wagen konnten nicht geladen werden."));
      errorToast(error, "Packwagen");
      return;
    }
    const bindings = await loadCartBindings(carts, (cart) => loadPackwagenHandoff(api, cart, life.signal));
    if (life.released || seq !== loadSeq) return;
    state.carts = carts;
    state.bindings = bindings;
    counter.textContent = `${carts.length} Wagen`;
    drawTable();
  }

  function afterRelease(): void {
    void reload();
    onFreed();
  }

  async function releaseNormally(event: Event): Promise<void> {
    const cart = cartOfEvent(event);
    if (!cart) return;
    await failingUnlessClosed(resetCartToFree(cart, (status) => api.setPackwagenStatus(cart.id, status, { signal: life.signal })));
    if (life.released) return;
    toast(`Wagen ${cartNumber(cart)} freigegeben.`, { title: "Wagen" });
    afterRelease();
  }

  /** Opens the emergency check of the row's cart; a newer check replaces an older one, whose late preview is dropped. */
  function openCheck(event: Event): void {
    const cart = cartOfEvent(event);
    if (!cart || check?.cart.id === cart.id) return;
    closeCheck();
    const checkLife = life.child();
    const opened: OpenCheck = {
      cart,
      life: checkLife,
      preview: null,
      panel: emergencyPanel(cart, checkLife, {
        close: () => {
          closeCheck();
          drawTable();
        },
        release: (confirmation) => releaseInEmergency(opened, confirmation),
      }),
    };
    check = opened;
    drawTable();
    api.packwagenEmergencyReleasePreview(cart.id, { signal: checkLife.signal }).then(
      (answer) => {
        if (check !== opened) return;
        opened.preview = emergencyPreviewOf(answer);
        opened.panel.showPreview(opened.preview);
      },
      (error: unknown) => {
        if (check !== opened) return;
        closeCheck();
        drawTable();
        errorToast(error, "Notfallfreigabe");
      },
    );
  }

  /** Sent under the dialog's lifetime, not the check's: a release under way is not cut off by closing the check. */
  async function releaseInEmergency(opened: OpenCheck, confirmation: EmergencyConfirmation): Promise<void> {
    const body = { barcode: confirmation.barcode, physicalEmptyConfirmed: true, reason: confirmation.reason };
    const answer = await failingUnlessClosed(api.emergencyReleasePackwagen(opened.cart.id, body, { signal: life.signal }));
    if (life.released) return;
    const count = releasedOrderCount(answer, opened.preview ?? { affectedOrders: [] });
    toast(`Wagen ${cartNumber(opened.cart)} geprüft freigegeben (${count} Aufträge).`, { title: "Notfallfreigabe" });
    afterRelease();
  }

  /**
   * A failure reaches the caller's toast while the dialog is open; an answer that never arrived may
   * still have changed the cart, so the table is read again. After the dialog closed nothing is said.
   */
  async function failingUnlessClosed<T>(call: Promise<T>): Promise<T | undefined> {
    try {
      return await call;
    } catch (error) {
      if (life.released) return undefined;
      if (isOutcomeUnknown(error)) void reload();
      throw error;
    }
  }

  const tableActions = {
    askRelease: (event: Event) => {
      state.confirmingCartId = cartOfEvent(event)?.id ?? null;
      drawTable();
    },
    confirmRelease: guard(releaseNormally, { title: "Wagen-Freigabe" }),
    cancelRelease: () => {
      state.confirmingCartId = null;
      drawTable();
    },
    openCheck,
  };

  const refresh = h("button", { type: "button", class: "ghost", onClick: guard(reload) }, "↻ Aktualisieren");
  const body = h(
    "div",
    { class: "cart-status" },
    h("div", { class: "cart-status-head" }, h("p", { class: "cart-status-hint" }, HINT), h("div", { class: "cart-status-tools" }, counter, refresh)),
    content,
  );
  const handle = openModal({ title: "Packwagen — Status", body, wide: true, actions: [{ label: "Schließen", class: "ghost" }] });
  tieModal(handle, life);
  void reload();
}
