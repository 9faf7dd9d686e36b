// Tariff codes of products per market, and net weights of variants.
import type { Route } from "../../http/router.js";

export const PRODUCT_CUSTOMS_ROUTES: Route[] = [];
