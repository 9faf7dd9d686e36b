// The start view's card "▣ Bereit zum Packen": the carts at the station or on their way whose wave
// is picked, newest first, with a line for every cart that could not be taken as ready.
import { api as defaultApi, type Api } from "../../../core/api/api.js";
import { empty, errorToast, guard, h } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import type { ViewContext } from "../../../core/shell/view-contract.js";
import { queueListState } from "../queue/list-state.js";
import { cartTable } from "./cart-table.js";
import { loadPackwagenHandoff } from "./handoff.js";
import { cartNumber, cartRowsOf } from "./logic/cart-records.js";
import {
  handoffIssue,
  handoffsWithVariant,
  isStationCart,
  issueBannerText,
  QUEUE_TEXTS,
  readyCountText,
  readyPackwagenHandoffs,
  waveText,
  type CartHandoff,
  type HandoffOutcome,
} from "./logic/cart-queue.js";
import { buildFaecher } from "./logic/fach-entries.js";
import { openCart } from "./open-cart.js";
import { onCartListsReload, onReadyHandoffs, readyHandoffs, setReadyHandoffs } from "./ready-carts.js";

/** Every candidate cart resolved in parallel; each failure stays that cart's own. */
export async function loadReadyQueue(api: Api, warehouseId: string, signal: AbortSignal): Promise<{ ready: CartHandoff[]; issues: string[] }> {
  const carts = cartRowsOf(await api.packwagenCarts(warehouseId ? { warehouseId } : undefined, { signal })).filter(isStationCart);
  const outcomes = await Promise.all(
    carts.map(async (cart): Promise<HandoffOutcome> => {
      try {
        const handoff = await loadPackwagenHandoff(api, cart, signal);
        return handoff ? { kind: "handoff", handoff } : { kind: "none" };
      } catch (error) {
        return { kind: "error", error };
      }
    }),
  );
  const issues = carts.flatMap((cart, i) => handoffIssue(cart, outcomes[i]) ?? []);
  const handoffs = outcomes.flatMap((outcome) => (outcome.kind === "handoff" ? [outcome.handoff] : []));
  return { ready: readyPackwagenHandoffs(handoffs), issues };
}

export function readyCartsCard(life: Lifetime, ctx: ViewContext, api: Api = defaultApi): HTMLElement {
  const count = h("span", { class: "badge cart-count" });
  const banner = h("div", { class: "cart-issues", role: "status", hidden: true });
  const body = h("div", { class: "cart-ready-body" });
  let issues: string[] = [];
  let seq = 0;

  function draw(): void {
    const variantId = queueListState().article?.variantId ?? null;
    const ready = readyHandoffs();
    const shown = handoffsWithVariant(ready, variantId);
    count.textContent = readyCountText(ready.length, variantId === null ? null : shown.length);
    const issueText = issueBannerText(issues);
    banner.hidden = issueText === null;
    banner.textContent = issueText ?? "";
    if (shown.length === 0) {
      body.replaceChildren(empty(variantId === null ? QUEUE_TEXTS.empty : QUEUE_TEXTS.emptyForArticle));
      return;
    }
    const rows = shown.map((handoff) => [
      h("span", { class: "mono" }, waveText(handoff.task)),
      cartNumber(handoff.cart),
      String(buildFaecher(handoff.plan).length),
      h(
        "button",
        { type: "button", class: "cart-unload", lifetime: life, onclick: guard(() => openCart(ctx, handoff.cart, handoff), { title: "Packwagen" }) },
        QUEUE_TEXTS.unload,
      ),
    ]);
    body.replaceChildren(cartTable("cart-ready-table", ["Welle", "Wagen", "Fächer", "Aktion"], rows));
  }

  async function load(): Promise<void> {
    const mine = ++seq;
    try {
      const result = await loadReadyQueue(api, ctx.warehouseId, life.signal);
      if (mine !== seq || life.released) return;
      issues = result.issues;
      setReadyHandoffs(result.ready);
    } catch (error) {
      if (mine !== seq || life.released) return;
      errorToast(error, QUEUE_TEXTS.failedTitle);
      issues = [];
      body.replaceChildren(empty(QUEUE_TEXTS.failed));
    }
  }

  life.add(onReadyHandoffs(draw));
  life.add(onCartListsReload(() => void load()));
  draw();
  void load();
  return h(
    "section",
    { class: "queue-card cart-card cart-ready-card" },
    h(
      "div",
      { class: "cart-card-head" },
      h("h3", null, QUEUE_TEXTS.title),
      count,
      h("button", { type: "button", class: "ghost cart-refresh", lifetime: life, onclick: guard(load) }, QUEUE_TEXTS.refresh),
    ),
    h("p", { class: "cart-card-hint" }, QUEUE_TEXTS.hint),
    banner,
    body,
  );
}
