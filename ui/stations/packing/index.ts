// The packing table: "Packtisch" opens the pack queue, or with `orderId` the order itself.
import type { View } from "../../core/shell/view-contract.js";
import { mountOrderSheet } from "./order/order-sheet.js";
import { mountStartView } from "./queue/start-view.js";
import { packmittelView } from "./materials/index.js";

export const VIEWS: Readonly<Record<string, View>> = {
  pack: {
    mount: (root, ctx) => (ctx.params.orderId ? mountOrderSheet(root, ctx) : mountStartView(root, ctx)),
  },
  packmittel: packmittelView,
};
