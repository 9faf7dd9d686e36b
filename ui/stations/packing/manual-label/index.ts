// Labels without an order: the start view's card and its booking dialog.
export { manualLabelCard } from "./manual-label-card.js";
