// The demo tenant's crowd of open orders, beside the hand-written ones: first a fixed set that
// shows every case the packing table handles (sets, written-out countries without code, parcel
// lockers, addresses beyond the DHL and GLS field limits, abroad inside and outside the EU,
// express and overdue, stock only in Leipzig or nowhere, partly shipped, Amazon FBA, holds and
// skips, one hold released again), then generated everyday orders up to the wanted number.
import { demoId } from "../ids.js";
import { DEMO_TENANT_ID } from "../session/tenants.js";
import { ADMIN_ID, PACKER_ID } from "../session/users.js";
import type { StockLevelJudge } from "../stock/stock-levels.js";
import type { OrderHold } from "./holds.js";
import {
  customerIn,
  EU_PLACES,
  generationMoment,
  orderNumberFor,
  randomOrderSpec,
  seededRandom,
  THIRD_COUNTRY_PLACES,
  type Random,
} from "./order-generator.js";
import { buildOrder, type DemoOrder, type OrderSpec } from "./orders.js";
import type { PackSkip } from "./pack-skips.js";
import { SHOP_IDS, type Shop, type ShopKey } from "./shops.js";

/** Crowd order ids start here, after the hand-written ones. */
export const CROWD_FIRST_ORDER_NO = 1001;
const CROWD_SEED = 14;
const MINUTE_MS = 60_000;

type Featured = Omit<OrderSpec, "number"> & { hold?: Pick<OrderHold, "reasonCode" | "note"> & { releaseNote?: string }; skips?: number[] };

function featuredOrders(random: Random): Featured[] {
  const de = (extra: Partial<OrderSpec["customer"]> = {}) => ({ ...customerIn(random), ...extra });
  const place = (list: typeof EU_PLACES, code: string) =>
    customerIn(
      random,
      list.find((p) => p.code === code),
    );
  return [
    // Sets: sold as one line, packed as their components.
    { shop: "pfotenglueck", customer: de(), lines: [{ sku: "SET-WELPE", qty: 1 }], ageMin: 300, shipByMin: 150 },
    { shop: "vitalwerk", customer: de(), lines: [{ sku: "SET-VITAL", qty: 2 }], ageMin: 900, shipByMin: -45 },
    {
      shop: "gruenwerk",
      customer: de(),
      lines: [
        { sku: "SET-GARTEN", qty: 1 },
        { sku: "GK-10", qty: 1 },
      ],
      ageMin: 1500,
    },
    // Countries written out, without a code.
    { shop: "ebay", customer: de({ country: "Deutschland", country_code: "" }), lines: [{ sku: "SPS-6", qty: 2 }], ageMin: 200, shipByMin: 600 },
    { shop: "pfotenglueck", customer: { ...place(EU_PLACES, "AT"), country: "Österreich", country_code: "" }, lines: [{ sku: "KS-03", qty: 1 }], ageMin: 340 },
    { shop: "otto", customer: { ...place(EU_PLACES, "AT"), country: "Austria", country_code: "" }, lines: [{ sku: "TK-1L", qty: 1 }], ageMin: 800 },
    // Abroad: inside the EU and third countries (customs papers).
    { shop: "vitalwerk", customer: place(THIRD_COUNTRY_PLACES, "CH"), lines: [{ sku: "OM3-90", qty: 2 }], ageMin: 700, shipByMin: 240 },
    { shop: "gruenwerk", customer: place(THIRD_COUNTRY_PLACES, "GB"), lines: [{ sku: "GS-500", qty: 1 }], ageMin: 1200, shipByMin: 1300 },
    {
      shop: "ebay",
      customer: place(THIRD_COUNTRY_PLACES, "NO"),
      lines: [
        { sku: "TK-1L", qty: 1 },
        { sku: "SK-200", qty: 1 },
      ],
      ageMin: 2000,
    },
    { shop: "pfotenglueck", customer: place(THIRD_COUNTRY_PLACES, "US"), lines: [{ sku: "LL-RT", qty: 1 }], ageMin: 400, shipByMin: 90, express: true },
    { shop: "kaufland", customer: place(EU_PLACES, "FR"), lines: [{ sku: "MFT-10-BL", qty: 1 }], ageMin: 650, shipByMin: 700 },
    { shop: "gartenzauber", customer: place(EU_PLACES, "NL"), lines: [{ sku: "GH-M", qty: 2 }], ageMin: 1000 },
    // Parcel lockers and post offices (with and without Postnummer).
    {
      shop: "pfotenglueck",
      customer: de({ address1: "Packstation 123", postnummer: "1234567890" }),
      lines: [{ sku: "KS-03", qty: 2 }],
      ageMin: 90,
      shipByMin: 200,
    },
    { shop: "vitalwerk", customer: de({ address1: "Postfiliale 456", postnummer: "987654321" }), lines: [{ sku: "VD3-60", qty: 1 }], ageMin: 120 },
    { shop: "otto", customer: de({ address1: "Packstation 145", address2: "" }), lines: [{ sku: "BS-12", qty: 1 }], ageMin: 260, shipByMin: 500 },
    { shop: "ebay", customer: de({ address1: "Paketshop Kiosk am Markt" }), lines: [{ sku: "KR-BAM", qty: 1 }], ageMin: 420 },
    // Addresses beyond the carriers' field limits.
    {
      shop: "gartenzauber",
      customer: de({ address1: "Oberer Mühlenweg hinter der alten Dorfkirche am Teich 117", city: "Großschönau" }),
      lines: [{ sku: "GH-S", qty: 1 }],
      ageMin: 380,
      shipByMin: 300,
    },
    {
      shop: "vitalwerk",
      customer: de({ first_name: "Maximiliane-Charlotte", last_name: "Freifrau von Hohenberg" }),
      lines: [{ sku: "MG-120", qty: 1 }],
      ageMin: 520,
    },
    {
      shop: "kaufland",
      customer: de({ first_name: "Friederike-Konstanze Alexandra", last_name: "von Sachsen-Coburg und Gotha" }),
      lines: [{ sku: "SPS-6", qty: 1 }],
      ageMin: 610,
    },
    { shop: "otto", customer: de({ address1: "Hauptstraße", city: "Hohenstein-Ernstthal" }), lines: [{ sku: "SK-200", qty: 1 }], ageMin: 720 },
    // Express and overdue.
    { shop: "kaufland", customer: de(), lines: [{ sku: "BS-12", qty: 1 }], ageMin: 2900, shipByMin: -1500 },
    { shop: "vitalwerk", customer: de(), lines: [{ sku: "ZN-100", qty: 1 }], ageMin: 60, shipByMin: 30, express: true },
    { shop: "otto", customer: de(), lines: [{ sku: "MFT-10-BL", qty: 1 }], ageMin: 150, shipByMin: 100, meta: { otto: { shipping_type_code: "EXPRESS" } } },
    // Stock only in Leipzig, nowhere, or too little in Hamburg.
    { shop: "pfotenglueck", customer: de(), lines: [{ sku: "FPO-500", qty: 1 }], ageMin: 330, shipByMin: 1200 },
    { shop: "gruenwerk", customer: de(), lines: [{ sku: "PE-20", qty: 2 }], ageMin: 800 },
    { shop: "pfotenglueck", customer: de(), lines: [{ sku: "KBR-2L", qty: 1 }], ageMin: 1800 },
    {
      shop: "gruenwerk",
      customer: de(),
      lines: [
        { sku: "TS-BIO", qty: 3 },
        { sku: "GS-500", qty: 1 },
      ],
      ageMin: 2300,
    },
    { shop: "vitalwerk", customer: de(), lines: [{ sku: "KU-120", qty: 3 }], ageMin: 480, shipByMin: 900 },
    // Partly shipped, and Amazon orders fulfilled by Amazon.
    {
      shop: "pfotenglueck",
      customer: de(),
      lines: [
        { sku: "HF-10", qty: 1 },
        { sku: "KST-12", qty: 1 },
      ],
      ageMin: 3000,
      state: "partial",
    },
    {
      shop: "ebay",
      customer: de(),
      lines: [
        { sku: "TK-1L", qty: 1 },
        { sku: "SPS-6", qty: 3 },
      ],
      ageMin: 2600,
      shipByMin: 120,
      state: "partial",
    },
    { shop: "gartenzauber", customer: de(), lines: [{ sku: "GS-500", qty: 1 }], ageMin: 500, amazon: { channel: "AFN", orderId: "302-5550101-1000001" } },
    { shop: "gartenzauber", customer: de(), lines: [{ sku: "GH-M", qty: 1 }], ageMin: 1300, amazon: { channel: "AFN", orderId: "302-5550101-1000002" } },
    // On hold, and skipped at a packing table (minutes before the seed).
    {
      shop: "pfotenglueck",
      customer: de(),
      lines: [{ sku: "HF-10", qty: 1 }],
      ageMin: 700,
      hold: { reasonCode: "ADRESSE_PRUEFEN", note: "Hausnummer fehlt laut Kunde" },
    },
    {
      shop: "vitalwerk",
      customer: de(),
      lines: [{ sku: "B12-50", qty: 2 }],
      ageMin: 1400,
      shipByMin: -200,
      hold: { reasonCode: "ZAHLUNG_PRUEFEN", note: null },
    },
    {
      shop: "kaufland",
      customer: de(),
      lines: [{ sku: "TK-1L", qty: 1 }],
      ageMin: 2100,
      hold: { reasonCode: "SONSTIGES", note: "Kunde möchte Lieferung erst nächste Woche" },
    },
    { shop: "gruenwerk", customer: de(), lines: [{ sku: "GH-S", qty: 1 }], ageMin: 900, hold: { reasonCode: "KUNDE_RUECKFRAGE", note: "Größe unklar" } },
    {
      shop: "otto",
      customer: de(),
      lines: [{ sku: "SPS-6", qty: 4 }],
      ageMin: 1700,
      hold: { reasonCode: "ADRESSE_PRUEFEN", note: "PLZ passte nicht zum Ort", releaseNote: "PLZ mit Kunde geklärt" },
    },
    { shop: "pfotenglueck", customer: de(), lines: [{ sku: "KB-M", qty: 1 }], ageMin: 1600, skips: [300] },
    { shop: "ebay", customer: de(), lines: [{ sku: "BS-12", qty: 2 }], ageMin: 2500, shipByMin: -30, skips: [900, 240] },
    {
      shop: "vitalwerk",
      customer: de(),
      lines: [
        { sku: "OM3-90", qty: 1 },
        { sku: "ZN-100", qty: 1 },
      ],
      ageMin: 4000,
      skips: [3000, 1500, 60],
    },
    { shop: "otto", customer: de(), lines: [{ sku: "SK-200", qty: 1 }], ageMin: 5000, skips: [45 * 24 * 60] },
  ];
}

export interface Crowd {
  orders: DemoOrder[];
  holds: OrderHold[];
  packSkips: PackSkip[];
}

function shopOf(shops: readonly Shop[], key: ShopKey): Shop {
  const shop = shops.find((candidate) => candidate.id === SHOP_IDS[key]);
  if (!shop) throw new Error(`no demo shop ${key}`);
  return shop;
}

/** Builds generated orders `firstNo`, `firstNo + 1`, … of the demo tenant with the server's stock judgement. */
export function buildGeneratedOrders(
  specs: readonly OrderSpec[],
  firstNo: number,
  shops: readonly Shop[],
  anchorMs: number,
  judge: StockLevelJudge,
  warehouseIds: string[],
) {
  return specs.map((spec, i) => {
    const order = buildOrder(spec, firstNo + i, shopOf(shops, spec.shop), anchorMs, {});
    order.stockLevels = judge.levels(order.record, DEMO_TENANT_ID, warehouseIds);
    return order;
  });
}

export function seedCrowd(count: number, anchorMs: number, shops: readonly Shop[], judge: StockLevelJudge, warehouseIds: string[]): Crowd {
  const random = seededRandom(CROWD_SEED);
  const featured = featuredOrders(random).slice(0, count);
  const specs: OrderSpec[] = featured.map(({ hold: _hold, skips: _skips, ...spec }, i) => ({
    ...spec,
    number: orderNumberFor(spec.shop, CROWD_FIRST_ORDER_NO + i),
  }));
  const moment = generationMoment(anchorMs);
  for (let no = CROWD_FIRST_ORDER_NO + specs.length; specs.length < count; no++) specs.push(randomOrderSpec(random, no, moment));
  const orders = buildGeneratedOrders(specs, CROWD_FIRST_ORDER_NO, shops, anchorMs, judge, warehouseIds);

  const at = (minutesBefore: number) => new Date(anchorMs - minutesBefore * MINUTE_MS).toISOString();
  const holds: OrderHold[] = [];
  const packSkips: PackSkip[] = [];
  featured.forEach(({ hold, skips = [] }, i) => {
    const orderId = orders[i].record.id;
    if (hold) {
      const { releaseNote = null, ...reason } = hold;
      holds.push({
        id: demoId("hold", holds.length + 1),
        tenantId: DEMO_TENANT_ID,
        orderId,
        ...reason,
        heldByUserId: ADMIN_ID,
        heldAt: at(30 + 15 * holds.length),
        active: releaseNote === null,
        releasedByUserId: releaseNote === null ? null : PACKER_ID,
        releasedAt: releaseNote === null ? null : at(20),
        releaseNote,
      });
    }
    for (const minutesBefore of skips) packSkips.push({ tenantId: DEMO_TENANT_ID, orderId, userId: PACKER_ID, note: null, skippedAt: at(minutesBefore) });
  });
  return { orders, holds, packSkips };
}
