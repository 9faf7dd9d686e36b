// Customs at the packing table: the card "Zoll" for third-country parcels, the customs preview in
// the carrier card, and the gate with its dialog "Zolldokumente" after the label.
export { mountCustomsCard, type CustomsCardOptions } from "./customs-card.js";
export { customsPreviewBanner, type PreviewBanner, type PreviewBannerOptions } from "./preview-banner.js";
export { runCustomsGate } from "./customs-gate.js";
export { stationGateEnv, type CustomsGateEnv } from "./gate-env.js";
export { customsMarket, withVariantWeight } from "./logic/customs-lines.js";
