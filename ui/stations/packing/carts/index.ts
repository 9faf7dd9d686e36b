// Pack carts at the packing table: the ready queue and the station's carts on the start view, the
// cart band above the list, the cart view, and the cart context of the pack view.
export { loadPackwagenHandoff } from "./handoff.js";
export { cartJob, restoreCartJob, onCartJobDrawn, endCartContext, inCartContext, type CartJob } from "./cart-job.js";
export type { FachEntry, FachItem } from "./logic/fach-entries.js";
export type { CartHandoff } from "./logic/cart-queue.js";
export type { DepositPlan } from "./logic/deposit-plan.js";
