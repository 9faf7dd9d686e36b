// Carrier accounts per warehouse, as the carrier-credentials list serves them. The demo tenant's
// Hamburg warehouse has GLS, Pakajo and Jumingo plus an inactive UPS account; its other
// warehouse and the second tenant have none. DHL is never listed: the server resolves its account
// through the warehouse.
import { DEMO_TENANT_ID } from "../session/tenants.js";
import { HAMBURG_WAREHOUSE_ID } from "../warehouses/warehouses.js";

export interface CarrierAccount {
  id: string;
  tenantId: string;
  warehouseId: string;
  carrierCode: string;
  title: string;
  isActive: boolean;
}

const account = (carrierCode: string, title: string, isActive = true): CarrierAccount => ({
  id: `cred-${carrierCode}-hh`,
  tenantId: DEMO_TENANT_ID,
  warehouseId: HAMBURG_WAREHOUSE_ID,
  carrierCode,
  title,
  isActive,
});

export const CARRIER_ACCOUNTS: readonly CarrierAccount[] = Object.freeze([
  account("gls", "GLS Hamburg"),
  account("pakajo", "Pakajo Versandportal"),
  account("jumingo", "Jumingo Express"),
  account("ups", "UPS (gekündigt)", false),
]);

export function carrierAccountsOf(tenantId: string, warehouseId: string): CarrierAccount[] {
  return CARRIER_ACCOUNTS.filter((entry) => entry.tenantId === tenantId && entry.warehouseId === warehouseId);
}

export function findCarrierAccount(tenantId: string, id: string): CarrierAccount | undefined {
  return CARRIER_ACCOUNTS.find((entry) => entry.tenantId === tenantId && entry.id === id);
}
