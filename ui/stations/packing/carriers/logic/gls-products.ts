// GLS products (mirroring the server's list) and extra services.
import { orderIsExpress } from "../../logic/express-meta.js";
import type { OrderRecord } from "../../logic/order-record.js";
import type { ExtraService, ProductOptions } from "./carrier-types.js";

export const GLS_PRODUCT_NAMES: Readonly<Record<string, string>> = Object.freeze({
  PARCEL: "GLS Parcel (Standard)",
  EXPRESS: "GLS Express",
  FREIGHT: "GLS Freight (Fracht)",
  PHARMA: "GLS Pharma",
  PHARMAPLUS: "GLS PharmaPlus",
});

export const GLS_EXTRA_SERVICES: readonly ExtraService[] = Object.freeze([
  { code: "flexdeliveryservice", name: "FlexDelivery (Empfänger steuert Zustellung)", isDefault: true },
  { code: "shopdeliveryservice", name: "ShopDelivery (Zustellung in GLS-Shop)", isDefault: false },
]);

/** All products; EXPRESS preselected for an express order (the shipping-line keyword alone does not count), else PARCEL. */
export function glsProductOptions(order: OrderRecord): ProductOptions {
  const defaultCode = orderIsExpress(order) ? "EXPRESS" : "PARCEL";
  return {
    options: Object.entries(GLS_PRODUCT_NAMES).map(([code, name]) => ({ code, name, isDefault: code === defaultCode })),
    defaultCode,
  };
}
