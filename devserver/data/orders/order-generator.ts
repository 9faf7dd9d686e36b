// Generated open orders: plausible customers, addresses, articles and deadlines drawn from a
// seeded random source, so the same seed always gives the same orders. The demo crowd and the
// load-test control both draw from here.
import type { OrderSpec } from "./orders.js";
import type { ShopKey } from "./shops.js";

export type Random = () => number;

/** mulberry32: small, fast and good enough for demo data. */
export function seededRandom(seed: number): Random {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const pick = <T>(random: Random, items: readonly T[]): T => items[Math.floor(random() * items.length)];
const between = (random: Random, low: number, high: number) => low + Math.floor(random() * (high - low + 1));

function weighted<T>(random: Random, entries: ReadonlyArray<readonly [T, number]>): T {
  const total = entries.reduce((sum, [, weight]) => sum + weight, 0);
  let roll = random() * total;
  for (const [value, weight] of entries) {
    roll -= weight;
    if (roll < 0) return value;
  }
  return entries[entries.length - 1][0];
}

const FIRST_NAMES = (
  "Anna Ben Clara David Elena Finn Greta Hannes Ida Jakob Katharina Lars Maja Nils Olga Paula Quirin Rosa Simon Theresa Uwe Vera " +
  "Wilhelm Yvonne Zoe Mehmet Ayşe Jörg Björn Sören Leonie Emil"
).split(" ");
const LAST_NAMES = (
  "Müller Schmidt Schneider Fischer Weber Meyer Wagner Becker Schulz Hoffmann Koch Bauer Richter Klein Wolf Schröder Neumann Schwarz " +
  "Zimmermann Braun Krüger Hofmann Hartmann Lange Schmitt Werner Krause Lehmann Yılmaz Öztürk"
).split(" ");
const STREETS = (
  "Hauptstraße|Bahnhofstraße|Gartenweg|Schulstraße|Birkenweg|Am Mühlbach|Lindenallee|Kirchgasse|Bergstraße|Waldstraße|Rosenstraße|" +
  "Friedrichstraße|Goethestraße|Schillerplatz|Ahornweg|Marktplatz|Feldstraße|Weidenweg|Dorfstraße|Industriestraße"
).split("|");
/** Postcode and city, "|" between places. */
const DE_CITIES = (
  "10115 Berlin|20095 Hamburg|80331 München|50667 Köln|60311 Frankfurt am Main|70173 Stuttgart|40213 Düsseldorf|04109 Leipzig|" +
  "01067 Dresden|30159 Hannover|90402 Nürnberg|28195 Bremen|44135 Dortmund|45127 Essen|24103 Kiel|18055 Rostock|99084 Erfurt|" +
  "55116 Mainz|66111 Saarbrücken|79098 Freiburg im Breisgau|93047 Regensburg|87435 Kempten (Allgäu)|17489 Greifswald|" +
  "06108 Halle (Saale)|34117 Kassel|26122 Oldenburg"
)
  .split("|")
  .map((place) => [place.slice(0, 5), place.slice(6)] as const);

export interface ForeignPlace {
  code: string;
  country: string;
  zip: string;
  city: string;
  street: string;
}

export const EU_PLACES: readonly ForeignPlace[] = [
  { code: "AT", country: "Österreich", zip: "1010", city: "Wien", street: "Kärntner Straße 21" },
  { code: "AT", country: "Österreich", zip: "5020", city: "Salzburg", street: "Getreidegasse 9" },
  { code: "FR", country: "Frankreich", zip: "75011", city: "Paris", street: "24 Rue Oberkampf" },
  { code: "NL", country: "Niederlande", zip: "3511 LN", city: "Utrecht", street: "Oudegracht 158" },
  { code: "IT", country: "Italien", zip: "20121", city: "Milano", street: "Via Manzoni 12" },
  { code: "ES", country: "Spanien", zip: "28013", city: "Madrid", street: "Calle Mayor 40" },
  { code: "PL", country: "Polen", zip: "00-001", city: "Warszawa", street: "ul. Marszałkowska 84" },
  { code: "DK", country: "Dänemark", zip: "1050", city: "København K", street: "Kongens Nytorv 13" },
  { code: "BE", country: "Belgien", zip: "1000", city: "Bruxelles", street: "Rue Neuve 30" },
  { code: "LU", country: "Luxemburg", zip: "L-1118", city: "Luxembourg", street: "11 Rue Aldringen" },
];

export const THIRD_COUNTRY_PLACES: readonly ForeignPlace[] = [
  { code: "CH", country: "Schweiz", zip: "4051", city: "Basel", street: "Steinenvorstadt 5" },
  { code: "GB", country: "Vereinigtes Königreich", zip: "SW1A 1AA", city: "London", street: "12 Buckingham Gate" },
  { code: "NO", country: "Norwegen", zip: "5003", city: "Bergen", street: "Bryggen 7" },
  { code: "US", country: "Vereinigte Staaten", zip: "10001", city: "New York, NY", street: "350 Fifth Avenue" },
];

/** Articles by the kind of shop that sells them, weighted by how often they sell. */
const ASSORTMENTS: Record<"pet" | "vital" | "household" | "garden", ReadonlyArray<readonly [string, number]>> = {
  pet: [
    ["HF-10", 8],
    ["KS-03", 10],
    ["KB-M", 4],
    ["LL-RT", 6],
    ["HH-S", 4],
    ["HH-M", 5],
    ["HH-L", 3],
    ["KST-12", 6],
    ["KBR-2L", 1],
    ["FPO-500", 2],
    ["SET-WELPE", 2],
  ],
  vital: [
    ["VD3-60", 10],
    ["ZN-100", 8],
    ["MG-120", 8],
    ["OM3-90", 7],
    ["B12-50", 5],
    ["KU-120", 3],
    ["SET-VITAL", 2],
  ],
  household: [
    ["MFT-10-BL", 10],
    ["BS-12", 5],
    ["TK-1L", 6],
    ["SK-200", 6],
    ["SPS-6", 8],
    ["KR-BAM", 5],
  ],
  garden: [
    ["GS-500", 8],
    ["GH-S", 6],
    ["GH-M", 7],
    ["PE-20", 2],
    ["GK-10", 2],
    ["TS-BIO", 1],
    ["SET-GARTEN", 2],
  ],
};

const SHOP_ASSORTMENT: Record<Exclude<ShopKey, "nordlicht">, keyof typeof ASSORTMENTS> = {
  pfotenglueck: "pet",
  vitalwerk: "vital",
  kaufland: "household",
  otto: "household",
  ebay: "household",
  gartenzauber: "garden",
  gruenwerk: "garden",
};

const SHOP_WEIGHTS: ReadonlyArray<readonly [Exclude<ShopKey, "nordlicht">, number]> = [
  ["pfotenglueck", 24],
  ["vitalwerk", 20],
  ["kaufland", 14],
  ["otto", 10],
  ["ebay", 10],
  ["gartenzauber", 12],
  ["gruenwerk", 10],
];

/** Each shop numbers its orders its own way; the global order number keeps them unique. */
export function orderNumberFor(shop: ShopKey, orderNo: number): string {
  switch (shop) {
    case "kaufland":
      return `KL-4712-${String(orderNo).padStart(5, "0")}`;
    case "otto":
      return `OT-${88200000 + orderNo}`;
    case "ebay":
      return `12-11022-${String(orderNo).padStart(5, "0")}`;
    case "gartenzauber":
      return `WC-${30000 + orderNo}`;
    case "gruenwerk":
      return `GW-${5000 + orderNo}`;
    default:
      return `#${5000 + orderNo}`;
  }
}

export function customerIn(random: Random, place?: ForeignPlace): OrderSpec["customer"] {
  const first_name = pick(random, FIRST_NAMES);
  const last_name = pick(random, LAST_NAMES);
  const email = `${first_name}.${last_name}${between(random, 1, 99)}@example.${place ? "com" : "de"}`
    .toLowerCase()
    .normalize("NFD")
    .replace(/[\u0300-\u036f]/g, "")
    .replace(/ı/g, "i");
  if (place)
    return {
      first_name,
      last_name,
      email,
      address1: place.street,
      address2: "",
      zip: place.zip,
      city: place.city,
      country: place.country,
      country_code: place.code,
    };
  const [zip, city] = pick(random, DE_CITIES);
  const house = `${between(random, 1, 140)}${random() < 0.1 ? "a" : ""}`;
  return { first_name, last_name, email, address1: `${pick(random, STREETS)} ${house}`, address2: "", zip, city, country: "Deutschland", country_code: "DE" };
}

/** The moment orders are generated at, with the minutes left until the end of its local day. */
export interface GenerationMoment {
  anchorMs: number;
  todayRoom: number;
}

export function generationMoment(anchorMs: number): GenerationMoment {
  const end = new Date(anchorMs);
  end.setHours(23, 59, 0, 0);
  return { anchorMs, todayRoom: Math.floor((end.getTime() - anchorMs) / 60_000) };
}

/** A deadline in minutes from the anchor: overdue, due within 4 h, later today, later, or none. */
function deadlineOf(random: Random, { todayRoom }: GenerationMoment): number | undefined {
  const kind = weighted(random, [
    ["over", 14],
    ["soon", 14],
    ["today", todayRoom > 250 ? 18 : 0],
    ["later", 32],
    ["none", 22],
  ] as const);
  switch (kind) {
    case "over":
      return -between(random, 5, 2 * 24 * 60);
    case "soon":
      return between(random, 5, 235);
    case "today":
      return between(random, 245, todayRoom);
    case "later":
      return between(random, Math.max(todayRoom + 1, 245), 5 * 24 * 60);
    default:
      return undefined;
  }
}

/** One open order of a random shop: mostly one article, some several, a few abroad or express. */
export function randomOrderSpec(random: Random, orderNo: number, moment: GenerationMoment): OrderSpec {
  const shop = weighted(random, SHOP_WEIGHTS);
  const assortment = ASSORTMENTS[SHOP_ASSORTMENT[shop]];
  const positions = weighted(random, [
    [1, 68],
    [2, 20],
    [3, 9],
    [5, 3],
  ] as const);
  const skus = new Set<string>();
  while (skus.size < positions) skus.add(weighted(random, assortment));
  const lines = [...skus].map((sku) => ({
    sku,
    qty: weighted(random, [
      [1, 80],
      [2, 14],
      [3, 4],
      [6, 2],
    ] as const),
  }));
  const abroad = random();
  const place = abroad < 0.08 ? pick(random, EU_PLACES) : abroad < 0.11 ? pick(random, THIRD_COUNTRY_PLACES) : undefined;
  const shipByMin = deadlineOf(random, moment);
  const ageMin = Math.max(between(random, 3, 6 * 24 * 60), shipByMin === undefined ? 0 : between(random, 60, 600) - shipByMin);
  const amazon =
    shop === "gartenzauber" && random() < 0.3
      ? { channel: "MFN" as const, orderId: `302-${String(orderNo).padStart(7, "0")}-${between(random, 1000000, 9999999)}` }
      : undefined;
  return {
    shop,
    number: orderNumberFor(shop, orderNo),
    customer: customerIn(random, place),
    lines,
    ageMin,
    ...(shipByMin === undefined ? {} : { shipByMin }),
    ...(random() < 0.08 ? { express: true } : {}),
    ...(amazon ? { amazon, shipping: "Amazon Standard" } : {}),
  };
}
