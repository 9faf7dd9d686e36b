// The cart band above the open-orders list: one chip per ready cart with orders. Choosing a cart
// narrows the list and the next-order step to that cart's orders; a cart that is no longer ready
// clears the choice.
import { h } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import { queueListState } from "../queue/list-state.js";
import { cartBandEntries, type CartBandEntry } from "./logic/cart-queue.js";
import { onReadyHandoffs, readyHandoffs, readyHandoffsKnown, redrawReadyLists } from "./ready-carts.js";

export interface CartBand {
  readonly element: HTMLElement;
  /** The list drew: an article filter set or cleared since changes what the ready queue shows. */
  refresh(): void;
}

/** The chosen cart of this run; the list state keeps only its orders. */
let chosenCartId: string | null = null;

function choose(entry: CartBandEntry | null): void {
  chosenCartId = entry?.cartId ?? null;
  queueListState().cartOrderIds = entry ? new Set(entry.orderIds) : null;
}

export function cartBand(life: Lifetime, onChange: () => void): CartBand {
  const element = h("div", { class: "cart-band", role: "group", "aria-label": "Wagen", hidden: true });
  let shownArticle = queueListState().article?.variantId ?? null;

  function chip(text: string, active: boolean, entry: CartBandEntry | null): HTMLElement {
    const pick = () => {
      choose(entry);
      draw();
      onChange();
    };
    return h(
      "button",
      { type: "button", class: ["cart-chip", active ? "is-active" : null], "aria-pressed": String(active), lifetime: life, onclick: pick },
      text,
    );
  }

  function draw(): void {
    const entries = cartBandEntries(readyHandoffs());
    const chosen = entries.find((entry) => entry.cartId === chosenCartId) ?? null;
    if (chosenCartId !== null && !chosen && readyHandoffsKnown()) {
      choose(null);
      onChange();
    }
    element.hidden = entries.length === 0;
    element.replaceChildren(
      h("span", { class: "cart-band-label" }, "Wagen:"),
      ...entries.map((entry) => chip(entry.text, entry.cartId === chosenCartId, entry)),
      chip("Alle Aufträge", chosenCartId === null, null),
    );
  }

  life.add(onReadyHandoffs(draw));
  draw();
  return {
    element,
    refresh() {
      const article = queueListState().article?.variantId ?? null;
      if (article === shownArticle) return;
      shownArticle = article;
      redrawReadyLists();
    },
  };
}
