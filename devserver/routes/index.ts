// The simulated REST interface: one route module per domain.
import type { Route } from "../http/router.js";
import { ADDRESS_ROUTES } from "./address/address-search.js";
import { AUTH_ROUTES } from "./session/auth.js";
import { JOURNAL_ROUTES } from "./journal/journal.js";
import { HANDLING_ROUTES } from "./catalogue/handling.js";
import { ISSUE_ROUTES } from "./issues/issues.js";
import { ORDER_ROUTES } from "./orders/orders.js";
import { PACKMITTEL_ROUTES } from "./packing/packmittel.js";
import { PACK_OVERRIDE_ROUTES } from "./packing/pack-overrides.js";
import { SET_ITEM_ROUTES } from "./catalogue/set-items.js";
import { VARIANT_ROUTES } from "./catalogue/variants.js";
import { POSITION_ROUTES } from "./stock/positions.js";
import { WAREHOUSE_ROUTES } from "./warehouses/warehouses.js";
import { CARRIER_LABEL_ROUTES } from "./carriers/carrier-labels.js";
import { CARRIER_INCIDENT_ROUTES } from "./carriers/incidents.js";
import { MANUAL_LABEL_ROUTES } from "./carriers/manual-labels.js";
import { SHIPPING_DECIDE_ROUTES } from "./carriers/shipping-decide.js";
import { DELIVERY_NOTE_ROUTES } from "./orders/delivery-notes.js";
import { CUSTOMS_EXPORT_ROUTES } from "./customs/customs-export.js";
import { PRODUCT_CUSTOMS_ROUTES } from "./customs/product-customs.js";
import { PACKWAGEN_ROUTES } from "./packwagen/packwagen.js";
import { EMERGENCY_RELEASE_ROUTES } from "./packwagen/emergency-release.js";

export const API_ROUTES: readonly Route[] = [
  ...AUTH_ROUTES,
  ...WAREHOUSE_ROUTES,
  ...ORDER_ROUTES,
  ...ADDRESS_ROUTES,
  ...VARIANT_ROUTES,
  ...SET_ITEM_ROUTES,
  ...POSITION_ROUTES,
  ...JOURNAL_ROUTES,
  ...ISSUE_ROUTES,
  ...HANDLING_ROUTES,
  ...PACKMITTEL_ROUTES,
  ...PACK_OVERRIDE_ROUTES,
  ...CARRIER_LABEL_ROUTES,
  ...CARRIER_INCIDENT_ROUTES,
  ...MANUAL_LABEL_ROUTES,
  ...SHIPPING_DECIDE_ROUTES,
  ...DELIVERY_NOTE_ROUTES,
  ...CUSTOMS_EXPORT_ROUTES,
  ...PRODUCT_CUSTOMS_ROUTES,
  ...PACKWAGEN_ROUTES,
  ...EMERGENCY_RELEASE_ROUTES,
];
