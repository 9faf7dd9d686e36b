// The cart view ("pack" with `cart`): the cart being unloaded, its compartments with their orders,
// the loose contents of a cart pooled by variant, and its release. Opened from the start view's
// cards (which start the cart job) or on its own (a reload), when it loads the cart itself.
import { api as defaultApi, type Api } from "../../../core/api/api.js";
import { badge, empty, errorToast, guard, h, loading } from "../../../core/kit/index.js";
import { createLifetime, type Release } from "../../../core/kit/lifetime.js";
import { orderLoader } from "../../../core/net/order-loader.js";
import type { ViewContext } from "../../../core/shell/view-contract.js";
import type { OrderRecord } from "../logic/order-record.js";
import { clearSession } from "../resume/session-store.js";
import { cartJob, cartJobDrawn, setActiveEntry, startCartJob, type CartJob } from "./cart-job.js";
import { cartStep, startPackFromFach } from "./cart-flow.js";
import { finishCart } from "./cart-release-flow.js";
import { cartTable } from "./cart-table.js";
import { loadPackwagenHandoff } from "./handoff.js";
import { cartNumber, cartRowsOf, PW_STATUS_DE, type CartRow } from "./logic/cart-records.js";
import { blockedCardText, RELEASE_TEXTS, releaseState } from "./logic/cart-release.js";
import { entryUnit, fachKey, packedCount, type FachEntry } from "./logic/fach-entries.js";
import { applyFachOrders } from "./logic/fach-orders.js";

export interface CartViewDeps {
  api: Api;
  loadOrders(ids: readonly string[]): Promise<Map<string, OrderRecord | null>>;
  clearSavedJob(): void;
}

export const DEFAULT_CART_VIEW_DEPS: CartViewDeps = {
  api: defaultApi,
  loadOrders: (ids) => orderLoader.loadMany(ids) as Promise<Map<string, OrderRecord | null>>,
  clearSavedJob: clearSession,
};

export const CART_VIEW_TEXTS = Object.freeze({
  back: "‹ Zurück",
  firstOrder: "▸ Ersten Auftrag packen",
  nextOrder: "▸ Nächstes offenes Fach packen",
  noOrders: "Keine Aufträge dieser Welle auflösbar — Aufträge über „Auftrag scannen“ packen; Wagen unten selbst freigeben.",
  noPlan: "Diesem Wagen ist noch kein Fach-Plan zugeordnet.",
  unloadAndPack: "▣ Abladen & packen",
  packed: "✓ gepackt",
  perVariant: "per Artikel",
  contentsTitle: "Wageninhalt (lose Artikel)",
  contentsHint: "Sammel-Pick nach Artikel — beim Packen je Auftrag die passenden Artikel aus diesen Fächern entnehmen.",
  loadFailedTitle: "Packwagen",
});

/** The order entries' ids, once each. */
const orderIdsOf = (entries: readonly FachEntry[]) => [...new Set(entries.flatMap((entry) => entry.order_id ?? []))];

/**
 * Loads the cart's orders in one batch and fills the entries; a failed batch leaves the short
 * ids. The job takes the result only while it still holds the entries the load started from.
 */
export async function resolveFachOrders(job: CartJob, deps: Pick<CartViewDeps, "loadOrders">): Promise<boolean> {
  const entries = job.entries;
  const ids = orderIdsOf(entries);
  if (ids.length === 0) return false;
  let orders: Map<string, OrderRecord | null>;
  try {
    orders = await deps.loadOrders(ids);
  } catch {
    return false;
  }
  if (cartJob() !== job || job.entries !== entries) return false;
  const resolved = applyFachOrders(entries, orders);
  job.entries = resolved.entries;
  for (const [id, label] of resolved.variantLabels) job.variantLabels.set(id, label);
  return true;
}

/** The cart when only its id is known: its row from the list, else the bare id. */
async function loadCart(api: Api, ctx: ViewContext, cartId: string, signal: AbortSignal): Promise<CartRow> {
  const rows = cartRowsOf(await api.packwagenCarts(ctx.warehouseId ? { warehouseId: ctx.warehouseId } : undefined, { signal }));
  return rows.find((row) => row.id === cartId) ?? { id: cartId, warehouse_id: null, barcode: null, label: null, operational_status: null, type_name: null };
}

export function mountCartView(root: HTMLElement, ctx: ViewContext, deps: CartViewDeps = DEFAULT_CART_VIEW_DEPS): Release {
  const life = createLifetime();
  const cartId = ctx.params.cart ?? "";
  const texts = CART_VIEW_TEXTS;
  root.replaceChildren(h("div", { class: "cart-view" }, loading("Packwagen laden …")));

  // The cart's orders are being resolved: a start waits for them, so it opens the resolved entry.
  let resolving: Promise<unknown> = Promise.resolve();
  const step = (work: () => Promise<unknown>) => () =>
    void cartStep(async () => {
      await resolving;
      if (!life.released) await work();
    });

  function itemsText(job: CartJob, entry: FachEntry): string {
    if (!entry.perVariant) return String(entry.items.reduce((sum, item) => sum + item.qty, 0));
    if (entry.items.length === 0) return "—";
    return entry.items.map((item) => `${job.variantLabels.get(item.variant_id) ?? "Artikel"} ×${item.qty}`).join(" · ");
  }

  function orderCell(entry: FachEntry): HTMLElement {
    if (entry.order_id === null) return h("span", { class: "cart-faint" }, texts.perVariant);
    return h(
      "span",
      { class: "cart-order" },
      h("strong", null, entry.order_number || `#${entry.order_id.slice(0, 8)} …`),
      entry.order_label ? h("span", { class: "cart-faint" }, ` ${entry.order_label}`) : null,
    );
  }

  function actionCell(job: CartJob, entry: FachEntry): HTMLElement {
    if (entry.order_id === null) return h("span", { class: "cart-faint" }, texts.perVariant);
    if (entry.packed) return h("button", { type: "button", class: "cart-packed", disabled: true }, texts.packed);
    return h("button", { type: "button", class: "cart-pack", lifetime: life, onclick: step(() => startFrom(job, entry)) }, texts.unloadAndPack);
  }

  /** The start buttons clear the active entry first: the packer chose anew. */
  function startFrom(job: CartJob, entry: FachEntry): Promise<void> {
    setActiveEntry(null);
    return startPackFromFach(ctx, job.entries.find((each) => fachKey(each) === fachKey(entry)) ?? entry, deps.api);
  }

  function entriesCard(job: CartJob): HTMLElement {
    const perVariant = job.strategy === "per_variant";
    const firstOpen = job.entries.find((entry) => !entry.packed && entry.order_id !== null);
    const head = h(
      "div",
      { class: "cart-card-head" },
      h("h3", null, perVariant ? "Aufträge dieser Welle" : "Fächer"),
      firstOpen
        ? h(
            "button",
            { type: "button", class: "primary cart-pack-next", lifetime: life, onclick: step(() => startFrom(job, firstOpen)) },
            packedCount(job.entries) === 0 ? texts.firstOrder : texts.nextOrder,
          )
        : null,
    );
    if (job.entries.length === 0) return h("section", { class: "queue-card cart-card" }, head, empty(job.task ? texts.noOrders : texts.noPlan));
    const rows = job.entries.map((entry) => [
      h("span", { class: "cart-code" }, entry.compartment_display_code),
      orderCell(entry),
      itemsText(job, entry),
      actionCell(job, entry),
    ]);
    return h("section", { class: "queue-card cart-card" }, head, cartTable("cart-entries-table", ["Fach", "Bestellung", "Artikel", "Aktion"], rows));
  }

  function contentsCard(job: CartJob): HTMLElement | null {
    if (job.strategy !== "per_variant" || job.contents.length === 0) return null;
    const rows = job.contents.map((entry) => [
      h("span", { class: "cart-code" }, entry.compartment_display_code),
      String(entry.items.reduce((sum, item) => sum + item.qty, 0)),
      entry.items.map((item) => job.variantLabels.get(item.variant_id) ?? "Artikel").join(" · "),
    ]);
    return h(
      "section",
      { class: "queue-card cart-card cart-contents" },
      h("h3", null, texts.contentsTitle),
      h("p", { class: "cart-card-hint" }, texts.contentsHint),
      cartTable("cart-contents-table", ["Fach", "Menge", "Artikel"], rows),
    );
  }

  function releaseBlock(job: CartJob): HTMLElement {
    const state = releaseState(job.entries);
    const release = (exception: boolean) =>
      guard(() => cartStep(async () => void (await finishCart(ctx, job, { exception }, deps))), { title: RELEASE_TEXTS.errorTitle });
    if (state.open === 0)
      return h(
        "div",
        { class: "cart-release" },
        h("button", { type: "button", class: "primary cart-release-button", lifetime: life, onclick: release(false) }, RELEASE_TEXTS.release),
      );
    return h(
      "div",
      { class: "cart-release is-blocked" },
      h("p", { class: "cart-release-blocked" }, blockedCardText(state)),
      h("button", { type: "button", class: "danger cart-release-exception", lifetime: life, onclick: release(true) }, RELEASE_TEXTS.exception),
    );
  }

  function draw(job: CartJob): void {
    if (life.released) return;
    const number = cartNumber(job.cart);
    const status = job.cart.operational_status;
    root.replaceChildren(
      h(
        "div",
        { class: "cart-view" },
        h(
          "header",
          { class: "cart-view-head" },
          h("button", { type: "button", class: "ghost cart-back", lifetime: life, onclick: () => void ctx.navigate("pack") }, texts.back),
          status ? badge(PW_STATUS_DE[status] ?? status, "cart-status") : null,
        ),
        h(
          "section",
          { class: "queue-card cart-card cart-summary" },
          h("h3", null, `▣ Packwagen ${number}`),
          h("p", { class: "cart-progress" }, `${packedCount(job.entries)}/${job.entries.length} ${entryUnit(job.entries)} gepackt`),
          job.cart.barcode && job.cart.barcode !== number ? h("p", { class: "cart-faint" }, `Barcode ${job.cart.barcode}`) : null,
          releaseBlock(job),
        ),
        entriesCard(job),
        contentsCard(job),
      ),
    );
    cartJobDrawn();
  }

  async function start(): Promise<void> {
    let job = cartJob();
    if (!job || job.cart.id !== cartId) {
      try {
        const cart = await loadCart(deps.api, ctx, cartId, life.signal);
        const handoff = await loadPackwagenHandoff(deps.api, cart, life.signal);
        if (life.released) return;
        job = startCartJob(cart, handoff);
      } catch (error) {
        if (life.released) return;
        errorToast(error, texts.loadFailedTitle);
        root.replaceChildren(h("div", { class: "cart-view" }, empty("Wagen konnte nicht geladen werden.")));
        return;
      }
    }
    draw(job);
    const resolved = resolveFachOrders(job, deps);
    resolving = resolved;
    if (await resolved) draw(job);
  }

  void start();
  return life.release;
}
