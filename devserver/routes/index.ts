// The simulated REST interface: one route module per domain.
import type { Route } from "../http/router.js";
import { AUTH_ROUTES } from "./auth.js";
import { JOURNAL_ROUTES } from "./journal.js";
import { ORDER_ROUTES } from "./orders.js";
import { WAREHOUSE_ROUTES } from "./warehouses.js";

export const API_ROUTES: readonly Route[] = [...AUTH_ROUTES, ...WAREHOUSE_ROUTES, ...ORDER_ROUTES, ...JOURNAL_ROUTES];
