// Card 2 of the pack view, "Paket & Versandweg": carrier account, product or tariff, extra
// services and the carrier address check, steered by the shipping profile and the carrier status.
export { mountCarrierCard, CARRIER_DEVICE_KEYS } from "./carrier-card.js";
export type { CarrierCard, CarrierCardOptions, CarrierChoice, KeptCarrierChoice } from "./carrier-card-types.js";
export type { CarrierCardDeps } from "./carrier-card-deps.js";
