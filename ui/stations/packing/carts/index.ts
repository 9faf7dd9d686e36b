// Pack carts at the packing table: the ready queue and the station's carts on the start view, the
// cart band above the list, the cart view, and the cart context of the pack view.
export { loadPackwagenHandoff } from "./handoff.js";
export { cartJob, restoreCartJob, onCartJobDrawn, endCartContext, inCartContext, markCartOrderPacked, type CartJob } from "./cart-job.js";
export { readyCartsCard } from "./ready-carts-card.js";
export { stationCartsCard } from "./station-carts-card.js";
export { cartBand, type CartBand } from "./cart-band.js";
export { mountCartView } from "./cart-view.js";
export { advanceToNextFach, backToCart, CART_FLOW_TEXTS, leavePackView, skipToNextFach, startPackFromFach } from "./cart-flow.js";
export { fachHintHeader, fachHintInfo } from "./fach-hint-view.js";
export type { FachEntry, FachItem } from "./logic/fach-entries.js";
export type { CartHandoff } from "./logic/cart-queue.js";
export type { DepositPlan } from "./logic/deposit-plan.js";
