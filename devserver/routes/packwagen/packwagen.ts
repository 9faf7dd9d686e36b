// Pack carts: the list per warehouse, deposit plans, status changes, and the pick tasks carts are bound to.
import type { Route } from "../../http/router.js";

export const PACKWAGEN_ROUTES: Route[] = [];
