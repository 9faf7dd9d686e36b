// The packing table's stock hints (verdicts, the "Bestand" cell, the warehouse offer).
export { createPackStock, type PackStock, type PackStockOptions, type OfferOutcome } from "./pack-stock.js";
export type { StockServer, StockCalls } from "./stock-server.js";
export { binTagsElement, stockWarningElement, packStockBanner } from "./line-hints.js";
export { WAREHOUSE_OFFER_PARAM } from "./warehouse-offer.js";
