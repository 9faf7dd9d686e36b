// Customs papers of an order leaving the customs territory: export state, preview, invoice, verify, attach, documents.
import type { Route } from "../../http/router.js";

export const CUSTOMS_EXPORT_ROUTES: Route[] = [];
