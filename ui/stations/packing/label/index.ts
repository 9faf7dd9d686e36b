// Label creation at the packing table: the label action of an open order (booked exactly once),
// what follows it, the finish block "Abschluss" and the card before the label.
export { createLabelFlow, type LabelFlow, type LabelOrderView, type LabelRequest, type LabelStation } from "./label-flow.js";
export { createLabelStation, stationStatusRecorder, type StationLinks } from "./label-station.js";
export { finishBlock, type FinishBlockActions } from "./finish-block.js";
export { labelCard, type LabelCard } from "./label-card.js";
