// How the packing table is opened for one order: `orderId` names the order, `mode` "readonly"
// shows it from the shipping archive (nothing can be packed, only the label reprinted), and
// `returnRoute` is where the view leads back to.
import type { RouteHeading, RouteParams } from "../../../core/shell/route-info.js";

export const ARCHIVE_HEADING: RouteHeading = {
  title: "Auftrag ansehen",
  subtitle: "Versandarchiv · Nur lesen · Versandlabel nachdrucken",
  navRoute: "orders",
};

/** Read-only, the packing route names itself after the shipping archive ("orders"). */
export function packRouteHeading(params: RouteParams): RouteHeading | null {
  return params.mode === "readonly" ? ARCHIVE_HEADING : null;
}
