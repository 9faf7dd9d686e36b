// The shipping-profile engine: carrier and product by the tenant's rules.
import type { Route } from "../../http/router.js";

export const SHIPPING_DECIDE_ROUTES: readonly Route[] = [];
