// Labels without an order.
import type { Route } from "../../http/router.js";

export const MANUAL_LABEL_ROUTES: readonly Route[] = [];
