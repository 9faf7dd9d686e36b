// The package weight of the pack view: the view's one live scale stream and the weight card.
export { createPackScale, type PackScale, type PackScaleListener } from "./pack-scale.js";
export { mountWeightCard, type WeightCard, type WeightCardOptions } from "./weight-card.js";
