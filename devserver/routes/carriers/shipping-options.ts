// Pakajo's tariffs for one parcel (GET /api/carrier-shipping-options); other carriers have none.
import { findCarrierAccount } from "../../data/carriers/carrier-accounts.js";
import { cheapestTariff, tariffOption, tariffsFor, type TariffRequest } from "../../data/carriers/pakajo-tariffs.js";
import { HttpError, ok } from "../../http/reply.js";
import { tenantRoute, type Route } from "../../http/router.js";
import { invalidLabelBody } from "./label-booking.js";

function wholeNumber(text: string | null, name: string, min: number, max = Number.MAX_SAFE_INTEGER): number | null {
  if (text === null || text === "") return null;
  const value = Number(text);
  if (!Number.isInteger(value) || value < min || value > max) throw invalidLabelBody(`${name} ist ungültig.`);
  return value;
}

export const SHIPPING_OPTION_ROUTES: Route[] = [
  tenantRoute("GET", "/api/carrier-shipping-options", ({ tenantId, query }) => {
    if ((query.get("carrier_code") ?? "").trim().toLowerCase() !== "pakajo") {
      throw new HttpError(400, "Versandoptionen gibt es nur für Pakajo.", "CARRIER_NOT_SUPPORTED");
    }
    const account = findCarrierAccount(tenantId, query.get("credential_id") ?? "");
    if (!account || account.carrierCode !== "pakajo") throw new HttpError(404, "Pakajo-Zugang nicht gefunden.", "CARRIER_CREDENTIAL_NOT_FOUND");
    const countryIso3 = (query.get("country_iso3") ?? "").trim().toUpperCase();
    if (!/^[A-Z]{3}$/.test(countryIso3)) throw invalidLabelBody("country_iso3 muss ein ISO-3-Code sein.");
    const weightG = wholeNumber(query.get("weight_g"), "weight_g", 1);
    if (weightG === null) throw invalidLabelBody("weight_g fehlt.");
    const request: TariffRequest = { weightG, abroad: countryIso3 !== "DEU", category: wholeNumber(query.get("produktcode"), "produktcode", 0, 7) };
    const tariffs = tariffsFor(request);
    const cheapest = cheapestTariff(tariffs, request);
    return ok({ options: tariffs.map((tariff) => tariffOption(tariff, request)), cheapest: cheapest && tariffOption(cheapest, request) });
  }),
];
