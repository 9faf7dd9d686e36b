// Delivery notes and packing slips as one PDF.
import type { Route } from "../../http/router.js";

export const DELIVERY_NOTE_ROUTES: readonly Route[] = [];
