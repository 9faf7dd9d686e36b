// The table of the cart status dialog: one row per cart with number, barcode, status, bound wave
// and the action it offers; under a row the safety text of its release or its emergency check.
import { badge, h } from "../../../core/kit/index.js";
import { cartNumber, PW_STATUS_DE, type CartRow } from "../carts/logic/cart-records.js";
import { isActiveWave, resetWarnText, waveCellText, type CartBindings } from "./logic/cart-overview.js";
import { cartAction } from "./logic/cart-release-rules.js";

const COLUMNS = ["Nummer", "Barcode", "Status", "Welle", "Aktion"];

export interface CartTableState {
  carts: readonly CartRow[];
  bindings: CartBindings;
  mayEmergencyRelease: boolean;
  confirmingCartId: string | null;
  /** The cart whose emergency check is open, with the check's panel. */
  check: { cartId: string; element: HTMLElement } | null;
}

/** Click handlers; each finds its cart through the button's `data-cart-id`. */
export interface CartTableActions {
  askRelease(event: Event): void;
  confirmRelease(event: Event): void;
  cancelRelease(): void;
  openCheck(event: Event): void;
}

function actionCell(cart: CartRow, state: CartTableState, actions: CartTableActions): HTMLElement {
  const data = { cartId: cart.id };
  const task = state.bindings.tasks.get(cart.id);
  switch (cartAction(cart, task, state.mayEmergencyRelease)) {
    case "none":
      return h("td", null, "—");
    case "admin-required":
      return h("td", null, h("span", { class: "cart-status-muted" }, "Admin erforderlich"));
    case "emergency": {
      const open = state.check?.cartId === cart.id;
      return h(
        "td",
        null,
        h(
          "button",
          { type: "button", class: "danger", dataset: data, disabled: open, onClick: actions.openCheck },
          open ? "Prüfung geöffnet" : "Notfallfreigabe prüfen",
        ),
      );
    }
    case "release":
      if (state.confirmingCartId !== cart.id) return h("td", null, h("button", { type: "button", dataset: data, onClick: actions.askRelease }, "Freigeben"));
      return h(
        "td",
        { class: "cart-status-confirm" },
        h("button", { type: "button", class: "primary", dataset: data, onClick: actions.confirmRelease }, "✓ Freigeben"),
        h("button", { type: "button", class: "ghost", "aria-label": "Freigabe abbrechen", onClick: actions.cancelRelease }, "✕"),
      );
  }
}

function rows(cart: CartRow, state: CartTableState, actions: CartTableActions): HTMLElement[] {
  const status = cart.operational_status ?? "";
  const row = h(
    "tr",
    { dataset: { cartId: cart.id } },
    h("td", null, cartNumber(cart)),
    h("td", { class: "cart-mono" }, cart.barcode ?? "—"),
    h("td", null, badge(PW_STATUS_DE[status] ?? status, `cart-status-${status || "unknown"}`)),
    h("td", null, waveCellText(cart, state.bindings)),
    actionCell(cart, state, actions),
  );
  const below: HTMLElement[] = [];
  if (state.confirmingCartId === cart.id) {
    const task = state.bindings.tasks.get(cart.id);
    const known = !state.bindings.unreadable.has(cart.id);
    below.push(
      h(
        "tr",
        { class: "cart-status-detail" },
        h(
          "td",
          { colSpan: COLUMNS.length },
          h("p", { class: ["cart-reset-warn", isActiveWave(task) ? "is-danger" : null], role: "alert" }, resetWarnText(task, known)),
        ),
      ),
    );
  }
  if (state.check?.cartId === cart.id) below.push(h("tr", { class: "cart-status-detail" }, h("td", { colSpan: COLUMNS.length }, state.check.element)));
  return [row, ...below];
}

export function cartTable(state: CartTableState, actions: CartTableActions): HTMLElement {
  if (state.carts.length === 0) return h("p", { class: "cart-status-muted" }, "Keine Packwagen in diesem Lager.");
  return h(
    "table",
    { class: "cart-status-table" },
    h(
      "thead",
      null,
      h(
        "tr",
        null,
        COLUMNS.map((title) => h("th", { scope: "col" }, title)),
      ),
    ),
    h(
      "tbody",
      null,
      state.carts.map((cart) => rows(cart, state, actions)),
    ),
  );
}
