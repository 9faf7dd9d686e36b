// Carrier accounts, order labels (generic and DHL), DHL address dry run, Pakajo tariffs.
import type { Route } from "../../http/router.js";

export const CARRIER_LABEL_ROUTES: readonly Route[] = [];
