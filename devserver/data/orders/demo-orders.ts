// The seeded orders: about forty for the demo tenant across its six shops (open, express, with
// deadlines from overdue to later, partly shipped, shipped, unpaid, cancelled, Amazon FBA, abroad,
// parcel lockers) and a few for the second tenant. Times are relative to the seed's moment.
import { buildOrder, type DemoOrder, type OrderSpec, type StockLevel } from "./orders.js";
import { SHOP_IDS, type Shop, type ShopKey } from "./shops.js";
import { HAMBURG_WAREHOUSE_ID, KIEL_WAREHOUSE_ID, LEIPZIG_WAREHOUSE_ID } from "../warehouses/warehouses.js";

type Customer = OrderSpec["customer"];

const de = (first_name: string, last_name: string, address1: string, zip: string, city: string, extra: Partial<Customer> = {}): Customer => ({
  first_name,
  last_name,
  address1,
  address2: "",
  zip,
  city,
  country: "Deutschland",
  country_code: "DE",
  email: `${first_name}.${last_name}@example.de`.toLowerCase().replace(/ä/g, "ae").replace(/ö/g, "oe").replace(/ü/g, "ue"),
  ...extra,
});

const abroad = (first_name: string, last_name: string, address1: string, zip: string, city: string, country: string, country_code: string): Customer => ({
  ...de(first_name, last_name, address1, zip, city),
  country,
  country_code,
  email: `${first_name}.${last_name}@example.com`.toLowerCase(),
});

// Exceptions from the tenant's usual stock picture (Hamburg has everything, Leipzig nothing).
const HH = { [HAMBURG_WAREHOUSE_ID]: "none" } as const;
const HH_BLOCKED = { [HAMBURG_WAREHOUSE_ID]: "unpickable_stock" } as const;
const LE_TOO = { [LEIPZIG_WAREHOUSE_ID]: "pickable" } as const;

const line = (sku: string, qty = 1, cancelled?: number) => ({ sku, qty, ...(cancelled ? { cancelled } : {}) });

const DEMO_TENANT_ORDERS: OrderSpec[] = [
  // Pfotenglück (Shopify, pet supplies)
  {
    shop: "pfotenglueck",
    number: "#1041",
    customer: de("Jana", "Müller", "Lindenstraße 12", "10115", "Berlin", { phone: "+49 30 1234567" }),
    lines: [line("HF-10", 2), { tip: "2.00" }, line("KS-03", 3, 3)],
    ageMin: 95,
    shipByMin: 90,
    express: true,
    note: "Bitte ohne Rechnung",
  },
  {
    shop: "pfotenglueck",
    number: "#1042",
    customer: de("Peter", "Schmidt", "Packstation 123", "80331", "München", { postnummer: "123456789" }),
    lines: [line("KS-03")],
    ageMin: 1500,
    shipByMin: -120,
  },
  {
    shop: "pfotenglueck",
    number: "#1043",
    customer: de("Lukas", "Weber", "Am Markt 5", "04109", "Leipzig"),
    lines: [line("KB-M")],
    ageMin: 2000,
    state: "shipped",
  },
  {
    shop: "pfotenglueck",
    number: "#1044",
    customer: de("Anna", "Fischer", "Rosenweg 8", "50667", "Köln"),
    lines: [line("HF-10"), line("LL-RT")],
    ageMin: 2600,
    shipByMin: 200,
    state: "partial",
  },
  {
    shop: "pfotenglueck",
    number: "#1045",
    customer: de("Mia", "Wagner", "Bahnhofstraße 1", "01067", "Dresden"),
    lines: [line("LL-RT")],
    ageMin: 300,
    shipByMin: 300,
    notes: [
      { name: "Order placed from", value: "DE - Fressnapf Tiernahrungs GmbH" },
      { name: "Order_id", value: "FN-100233" },
    ],
  },
  { shop: "pfotenglueck", number: "#1046", customer: de("Felix", "Becker", "Gartenweg 3", "28195", "Bremen"), lines: [line("KS-03", 2)], ageMin: 4300 },
  {
    shop: "pfotenglueck",
    number: "#1047",
    customer: abroad("Lena", "Hoffmann", "Mariahilfer Straße 40", "1070", "Wien", "Österreich", "AT"),
    lines: [line("HF-10")],
    ageMin: 700,
    shipByMin: 1800,
  },
  {
    shop: "pfotenglueck",
    number: "#1048",
    customer: de("Paul", "Schulz", "Ringstraße 22", "30159", "Hannover"),
    lines: [line("KB-M")],
    ageMin: 60,
    state: "unpaid",
  },
  {
    shop: "pfotenglueck",
    number: "#1049",
    customer: de("Emma", "Koch", "Kirchplatz 4", "90403", "Nürnberg"),
    lines: [line("KS-03")],
    ageMin: 420,
    shipByMin: 200,
    stock: HH,
  },

  // Vitalwerk (Shopify, supplements; marketplaces feed into the shop)
  {
    shop: "vitalwerk",
    number: "#2101",
    customer: de("Jonas", "Richter", "Schillerstraße 9", "60313", "Frankfurt am Main"),
    lines: [line("VD3-60"), line("VD3-60"), line("ZN-100", 2)],
    ageMin: 3000,
    shipByMin: 150,
    state: "partial",
    notes: [
      { name: "Order placed from", value: "Shop Apotheke" },
      { name: "Order_id", value: "SA-778812" },
    ],
    tags: "Mirakl, Shop Apotheke",
  },
  {
    shop: "vitalwerk",
    number: "#2102",
    customer: de("Laura", "Klein", "Uhlandstraße 30", "70182", "Stuttgart"),
    lines: [line("MG-120")],
    ageMin: 180,
    shipByMin: 60,
    notes: [{ name: "PARENT_ORDER_SN", value: "PO-211-20461837" }],
  },
  {
    shop: "vitalwerk",
    number: "#2103",
    customer: de("Tim", "Wolf", "Goethestraße 14", "04109", "Leipzig"),
    lines: [line("OM3-90", 2)],
    ageMin: 40,
    shipByMin: 45,
    express: true,
    shipping: "Versand",
    tags: ["TikTokOrderID:577912004412", "TikTok"],
  },
  {
    shop: "vitalwerk",
    number: "#2104",
    customer: de("Sarah", "Neumann", "Marktstraße 2", "44135", "Dortmund"),
    lines: [line("VD3-60")],
    ageMin: 800,
    tags: "DocMorris",
  },
  {
    shop: "vitalwerk",
    number: "#2105",
    customer: de("David", "Schwarz", "Hauptstraße 77", "69117", "Heidelberg"),
    lines: [line("ZN-100"), line("MG-120"), line("OM3-90")],
    ageMin: 260,
    shipByMin: 400,
  },
  {
    shop: "vitalwerk",
    number: "#2106",
    customer: abroad("Nina", "Zimmermann", "Bahnhofstrasse 21", "8001", "Zürich", "Schweiz", "CH"),
    lines: [line("VD3-60", 3)],
    ageMin: 1300,
    shipByMin: 1500,
  },
  {
    shop: "vitalwerk",
    number: "#2107",
    customer: de("Max", "Braun", "Lindenallee 5", "24103", "Kiel"),
    lines: [line("MG-120")],
    ageMin: 2900,
    state: "shipped",
  },
  {
    shop: "vitalwerk",
    number: "#2108",
    customer: de("Julia", "Krüger", "Wiesenweg 11", "18055", "Rostock"),
    lines: [line("OM3-90")],
    ageMin: 1000,
    state: "cancelled",
  },
  {
    shop: "vitalwerk",
    number: "#2109",
    customer: de("Leon", "Hofmann", "Sonnenstraße 6", "80331", "München"),
    lines: [line("ZN-100")],
    ageMin: 150,
    shipByMin: 500,
  },

  // Kaufland (order lines carry Kaufland's offer id as SKU and no variant)
  {
    shop: "kaufland",
    number: "KL-4711-0815",
    customer: de("Aylin", "Kaya", "Hafenweg 3", "20457", "Hamburg", { company: "Kaya Reinigung GmbH", address_addition: "Hinterhaus" }),
    lines: [line("MFT-10-BL", 2)],
    ageMin: 500,
    shipByMin: 240,
  },
  {
    shop: "kaufland",
    number: "KL-4711-0816",
    customer: de("Jan", "Hartmann", "Domplatz 1", "39104", "Magdeburg"),
    lines: [line("BS-12")],
    ageMin: 1700,
    shipByMin: -60,
  },
  {
    shop: "kaufland",
    number: "KL-4711-0817",
    customer: de("Marie", "Lange", "Parkstraße 19", "65183", "Wiesbaden"),
    lines: [line("TK-1L"), line("MFT-10-BL")],
    ageMin: 900,
    shipByMin: 1440,
  },
  {
    shop: "kaufland",
    number: "KL-4711-0818",
    customer: de("Tobias", "Schmitt", "Mühlenweg 8", "66111", "Saarbrücken"),
    lines: [line("SK-200")],
    ageMin: 2500,
    state: "shipped",
  },
  {
    shop: "kaufland",
    number: "KL-4711-0819",
    customer: de("Sophie", "Werner", "Feldstraße 2", "", "Erfurt"),
    lines: [line("MFT-10-BL")],
    ageMin: 350,
    shipByMin: 700,
  },
  {
    shop: "kaufland",
    number: "KL-4711-0820",
    customer: de("Niklas", "Krause", "Am Anger 15", "99084", "Erfurt"),
    lines: [line("TK-1L", 2), line("SK-200")],
    ageMin: 3200,
    shipByMin: 100,
    state: "partial",
  },

  // Gartenzauber (WooCommerce, partly Amazon through WP-Lister)
  {
    shop: "gartenzauber",
    number: "WC-20451",
    customer: de("Elias", "Meier", "Eichenweg 4", "34117", "Kassel"),
    lines: [line("GS-500")],
    ageMin: 600,
    shipping: "Amazon Standard",
    amazon: { channel: "AFN", orderId: "302-1234567-7654321" },
  },
  {
    shop: "gartenzauber",
    number: "WC-20452",
    customer: de("Clara", "Lehmann", "Blumenstraße 10", "53111", "Bonn"),
    lines: [line("GH-S", 2)],
    ageMin: 240,
    shipByMin: 180,
    shipping: "Amazon Standard",
    amazon: { channel: "MFN", orderId: "302-7654321-1234567", prime: true },
  },
  {
    shop: "gartenzauber",
    number: "WC-20453",
    customer: de("Ben", "Köhler", "Waldstraße 33", "76133", "Karlsruhe"),
    lines: [line("PE-20", 2)],
    ageMin: 3900,
    stock: LE_TOO,
  },
  {
    shop: "gartenzauber",
    number: "WC-20454",
    customer: abroad("Daan", "Herrmann", "Prinsengracht 263", "1016 GV", "Amsterdam", "Niederlande", "NL"),
    lines: [line("GH-M"), line("GS-500")],
    ageMin: 1100,
    shipByMin: 600,
  },
  {
    shop: "gartenzauber",
    number: "WC-20455",
    customer: de("Lina", "König", "Schlossallee 1", "14467", "Potsdam"),
    lines: [line("GH-S")],
    ageMin: 90,
    state: "pending_payment",
  },
  {
    shop: "gartenzauber",
    number: "WC-20456",
    customer: de("Moritz", "Walter", "Lerchenweg 7", "23552", "Lübeck"),
    lines: [line("GS-500")],
    ageMin: 480,
    meta: { shipping_type_label: "Kein Expressversand" },
  },
  {
    shop: "gartenzauber",
    number: "WC-20457",
    customer: abroad("Camille", "Mayer", "12 Rue de Rivoli", "75004", "Paris", "Frankreich", "FR"),
    lines: [line("GH-M", 2)],
    ageMin: 1900,
    shipByMin: 2400,
  },

  // OTTO Market (no variant reference on the lines; deadlines in the channel's metadata)
  {
    shop: "otto",
    number: "OT-88120001",
    customer: de("Hannah", "Peters", "Kastanienallee 12", "10435", "Berlin"),
    lines: [line("BS-12")],
    ageMin: 130,
    shipByMin: 120,
    meta: { otto: { shipping_type_code: "EXPRESS" } },
  },
  {
    shop: "otto",
    number: "OT-88120002",
    customer: de("Luca", "Jung", "Neckarstraße 5", "68159", "Mannheim"),
    lines: [line("TK-1L")],
    ageMin: 650,
    shipByMin: 2000,
  },
  {
    shop: "otto",
    number: "OT-88120003",
    customer: de("Lea", "Möller", "Rathausplatz 3", "86150", "Augsburg"),
    lines: [line("SK-200", 2)],
    ageMin: 1250,
    shipByMin: 900,
    stock: HH_BLOCKED,
  },
  {
    shop: "otto",
    number: "OT-88120004",
    customer: de("Noah", "Scholz", "Brückenstraße 9", "09111", "Chemnitz"),
    lines: [line("MFT-10-BL", 3)],
    ageMin: 2200,
    state: "shipped",
  },
  {
    shop: "otto",
    number: "OT-88120005",
    customer: de("Emilia", "Vogel", "Postfiliale 502", "33602", "Bielefeld", { postnummer: "987654321" }),
    lines: [line("BS-12"), line("SK-200")],
    ageMin: 820,
    shipByMin: 1100,
  },

  // eBay
  {
    shop: "ebay",
    number: "12-11021-33001",
    customer: de("Finn", "Friedrich", "Talstraße 18", "01069", "Dresden"),
    lines: [line("SK-200")],
    ageMin: 75,
    shipByMin: 240,
    express: true,
    shipping: "Express-Versand",
  },
  { shop: "ebay", number: "12-11021-33002", customer: de("Marlene", "Keller", "Seestraße 4", "78462", "Konstanz"), lines: [line("TK-1L")], ageMin: 2950 },
  {
    shop: "ebay",
    number: "12-11021-33003",
    customer: abroad("Ole", "Günther", "Karl Johans gate 22", "0159", "Oslo", "Norwegen", "NO"),
    lines: [line("MFT-10-BL")],
    ageMin: 1600,
    shipByMin: 3000,
  },
  {
    shop: "ebay",
    number: "12-11021-33004",
    customer: de("Ida", "Frank", "Burgstraße 6", "55116", "Mainz"),
    lines: [line("BS-12")],
    ageMin: 3500,
    state: "refunded",
  },
];

const SECOND_TENANT_ORDERS: OrderSpec[] = [
  {
    shop: "nordlicht",
    number: "#501",
    customer: de("Hauke", "Petersen", "Holstenstraße 40", "24103", "Kiel"),
    lines: [line("TK-1L")],
    ageMin: 200,
    shipByMin: 600,
  },
  { shop: "nordlicht", number: "#502", customer: de("Frauke", "Jensen", "Deichweg 2", "25980", "Sylt"), lines: [line("SK-200", 2)], ageMin: 1400 },
  {
    shop: "nordlicht",
    number: "#503",
    customer: de("Sönke", "Hansen", "Fischmarkt 1", "24937", "Flensburg"),
    lines: [line("MFT-10-BL")],
    ageMin: 2600,
    state: "shipped",
  },
];

const DEMO_STOCK: Record<string, StockLevel> = { [HAMBURG_WAREHOUSE_ID]: "pickable", [LEIPZIG_WAREHOUSE_ID]: "none" };
const SECOND_STOCK: Record<string, StockLevel> = { [KIEL_WAREHOUSE_ID]: "pickable" };

/** Ids run across both tenants in seed order, so every order id is fixed. */
export function seedOrders(anchorMs: number, shops: readonly Shop[]): DemoOrder[] {
  const shopOf = (key: ShopKey): Shop => {
    const shop = shops.find((candidate) => candidate.id === SHOP_IDS[key]);
    if (!shop) throw new Error(`no demo shop ${key}`);
    return shop;
  };
  const specs = [...DEMO_TENANT_ORDERS.map((spec) => ({ spec, stock: DEMO_STOCK })), ...SECOND_TENANT_ORDERS.map((spec) => ({ spec, stock: SECOND_STOCK }))];
  return specs.map(({ spec, stock }, i) => buildOrder(spec, i + 1, shopOf(spec.shop), anchorMs, stock));
}
