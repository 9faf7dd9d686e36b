import { expect, it } from "vitest";
import { packRouteHeading } from "./order-opening.js";

it.each([
  [
    "read-only from the archive",
    { orderId: "o-42", mode: "readonly", returnRoute: "orders" },
    { title: "Auftrag ansehen", subtitle: "Versandarchiv · Nur lesen · Versandlabel nachdrucken", navRoute: "orders" },
  ],
  ["for packing", { orderId: "o-7", mode: "pack" }, null],
  ["without parameters", {}, null],
])("the packing route opened %s is headed %j", (_case, params, heading) => {
  expect(packRouteHeading(params)).toEqual(heading);
});
