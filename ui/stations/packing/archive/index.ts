// The shipped-orders archive "Aufträge": today's shipments, each opened read-only for its label.
import type { View } from "../../../core/shell/view-contract.js";
import { mountArchiveView } from "./archive-view.js";

export const archiveView: View = { mount: (root, ctx) => mountArchiveView(root, ctx) };
