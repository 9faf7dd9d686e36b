// GET /api/address: a structured address search in the form of Nominatim. The simulated server
// knows the places the tenant's orders ship to (never another tenant's); it finds a place by its road, and by postcode or city,
// and answers it in the spelling of the place, so the address editor can offer a correction.
import { positiveIntegerParam, textParam } from "../../http/query.js";
import { ok } from "../../http/reply.js";
import { tenantRoute, type Route } from "../../http/router.js";
import type { Address, DemoOrder } from "../../data/orders/orders.js";

const MAX_RESULTS = 10;

interface Place {
  road: string;
  houseNumber: string;
  postcode: string;
  city: string;
  countryCode: string;
}

/** Lower case, "ß" as "ss", "str." as "strasse", nothing but letters and digits. */
function folded(text: string): string {
  return text
    .toLowerCase()
    .replace(/ß/g, "ss")
    .replace(/str\.?(?=\s|\d|$)/g, "strasse")
    .normalize("NFD")
    .replace(/[^\p{Letter}\p{Number}]/gu, "");
}

/** "Hauptstraße 5a" → road "Hauptstraße", number "5a"; a street without a number keeps it whole. */
function splitStreet(street: string): { road: string; houseNumber: string } {
  const match = /^(.*?\D)[\s,]*(\d+\s*[a-zA-Z]?(?:[-/]\d+[a-zA-Z]?)?)$/.exec(street.trim());
  return match ? { road: match[1].trim(), houseNumber: match[2].replace(/\s+/g, "") } : { road: street.trim(), houseNumber: "" };
}

function placeOf(address: Address): Place | null {
  const countryCode = (address.country_code ?? "").trim().toUpperCase();
  const street = (address.address1 ?? "").trim();
  if (!/^[A-Z]{2}$/.test(countryCode) || street === "") return null;
  return { ...splitStreet(street), postcode: (address.zip ?? "").trim(), city: (address.city ?? "").trim(), countryCode };
}

function knownPlaces(orders: readonly DemoOrder[]): Place[] {
  const places = new Map<string, Place>();
  for (const order of orders) {
    const place = placeOf(order.record.shipping_address);
    if (place) places.set(folded(`${place.road}|${place.houseNumber}|${place.postcode}|${place.city}|${place.countryCode}`), place);
  }
  return [...places.values()];
}

/** Stable pseudo-coordinates, so a place answers the same position every time. */
function coordinates(place: Place): { lat: string; lon: string } {
  let hash = 2166136261;
  for (const char of folded(`${place.road}${place.postcode}`)) hash = Math.imul(hash ^ char.charCodeAt(0), 16777619) >>> 0;
  return { lat: (47 + (hash % 8000) / 1000).toFixed(5), lon: (6 + ((hash >>> 13) % 9000) / 1000).toFixed(5) };
}

export interface AddressQuery {
  street: string;
  city: string;
  postalcode: string;
  country: string;
}

/** Places whose road matches and whose postcode or city matches, best first (postcode before city). */
export function searchPlaces(orders: readonly DemoOrder[], query: AddressQuery, limit: number): Place[] {
  const road = folded(splitStreet(query.street).road);
  const city = folded(query.city);
  const postcode = folded(query.postalcode);
  const country = query.country.trim().toUpperCase();
  if (road === "" || (city === "" && postcode === "")) return [];
  return knownPlaces(orders)
    .filter((place) => country === "" || place.countryCode === country)
    .map((place) => {
      const placeRoad = folded(place.road);
      if (!(placeRoad.includes(road) || road.includes(placeRoad))) return { place, score: 0 };
      const score = (postcode !== "" && folded(place.postcode) === postcode ? 2 : 0) + (city !== "" && folded(place.city).startsWith(city) ? 1 : 0);
      return { place, score };
    })
    .filter(({ score }) => score > 0)
    .sort((a, b) => b.score - a.score)
    .slice(0, limit)
    .map(({ place }) => place);
}

export const ADDRESS_ROUTES: Route[] = [
  tenantRoute("GET", "/api/address", ({ state, tenantId, query }) => {
    const places = searchPlaces(
      state.data.orders.filter((order) => order.tenantId === tenantId),
      {
        street: textParam(query, "street") ?? "",
        city: textParam(query, "city") ?? "",
        postalcode: textParam(query, "postalcode") ?? "",
        country: textParam(query, "country") ?? "",
      },
      Math.min(MAX_RESULTS, positiveIntegerParam(query, "limit", 3)),
    );
    return ok({
      results: places.map((place) => ({
        ...coordinates(place),
        address: {
          road: place.road,
          house_number: place.houseNumber,
          postcode: place.postcode,
          city: place.city,
          country_code: place.countryCode.toLowerCase(),
        },
      })),
    });
  }),
];
