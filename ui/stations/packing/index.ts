// The packing table: "Packtisch" opens the pack queue, with `orderId` the order itself (packed,
// or only looked at with `mode` "readonly"), or with `cart` the pack cart being unloaded.
import type { View } from "../../core/shell/view-contract.js";
import { mountPackView } from "./pack/pack-view.js";
import { mountStartView } from "./queue/start-view.js";
import { mountCartView } from "./carts/index.js";
import { packmittelView } from "./materials/index.js";
import { archiveView } from "./archive/index.js";

export const VIEWS: Readonly<Record<string, View>> = {
  pack: {
    mount: (root, ctx) => (ctx.params.orderId ? mountPackView(root, ctx) : ctx.params.cart ? mountCartView(root, ctx) : mountStartView(root, ctx)),
  },
  packmittel: packmittelView,
  orders: archiveView,
};
