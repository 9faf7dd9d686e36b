// Carrier adapters: one interface over the server's label contracts, the registry that picks the
// adapter of a carrier code, and the carrier accounts of the station's warehouse. The pure rules
// are imported from their logic files directly.
export type { CarrierAdapter, CarrierCall } from "./carrier-adapter.js";
export { getCarrierAdapter, hasDedicatedAdapter, makeGenericAdapter } from "./registry.js";
export { loadCarrierAccounts } from "./accounts.js";
export { dhlAdapter } from "./dhl-adapter.js";
export { pakajoAdapter } from "./pakajo-adapter.js";
export { glsAdapter } from "./gls-adapter.js";
export { jumingoAdapter } from "./jumingo-adapter.js";
export { normalizeDhlLabel } from "./dhl-label-answer.js";
export { utf8ToBase64, base64ToUtf8, base64ToBlob } from "./label-text.js";
export { resolveWarehouseId, loadWarehouses, WAREHOUSE_LS_KEY } from "../../../core/warehouses/index.js";
