// The demo tenant's shipping profile: a small rule table read top to bottom, the first match
// decides carrier and product. Deterministic, so tests know which rule a parcel hits.

/** The facts of one parcel as the decide request gives them (dimensions in centimetres). */
export interface ParcelFacts {
  land: string;
  express: boolean;
  weightG: number | null;
  dimsCm: { length: number; width: number; height: number } | null;
}

export interface ShippingRule {
  id: string;
  name: string;
  carrierCode: string;
  matches(parcel: ParcelFacts): boolean;
  product(parcel: ParcelFacts): string;
}

const KLEINPAKET_MAX_CM = { length: 35.3, width: 25, height: 8 };
const KLEINPAKET_MAX_G = 1000;
const FENRIK_MAX_G = 500;
/** A parcel this flat is an unfilled bag as the shelf knows it. */
const FLAT_MAX_HEIGHT_CM = 3;

const domestic = (parcel: ParcelFacts) => parcel.land === "DE";
const oversize = (parcel: ParcelFacts) =>
  parcel.dimsCm !== null &&
  (parcel.dimsCm.length > KLEINPAKET_MAX_CM.length || parcel.dimsCm.width > KLEINPAKET_MAX_CM.width || parcel.dimsCm.height > KLEINPAKET_MAX_CM.height);
const flat = (parcel: ParcelFacts) => parcel.dimsCm !== null && parcel.dimsCm.height <= FLAT_MAX_HEIGHT_CM;

export const SHIPPING_RULES: readonly ShippingRule[] = [
  { id: "r1-express", name: "Express über Jumingo", carrierCode: "jumingo", matches: (parcel) => parcel.express, product: () => "EXPRESS" },
  { id: "r2-ausland", name: "Ausland über Pakajo", carrierCode: "pakajo", matches: (parcel) => !domestic(parcel), product: () => "2" },
  {
    // Light bags: a flat size (the bag as stored) says Warenpost; without dimensions Kleinpaket.
    id: "r4-fenrik",
    name: "Fenrik-Beutel",
    carrierCode: "dhl",
    matches: (parcel) => domestic(parcel) && parcel.weightG !== null && parcel.weightG <= FENRIK_MAX_G && (parcel.dimsCm === null || flat(parcel)),
    product: (parcel) => (flat(parcel) ? "V62WP" : "V62KP"),
  },
  {
    id: "r3-inland-leicht",
    name: "Inland leicht",
    carrierCode: "dhl",
    matches: (parcel) => domestic(parcel) && (parcel.weightG === null || parcel.weightG <= KLEINPAKET_MAX_G) && !oversize(parcel),
    product: () => "V62KP",
  },
  { id: "r5-inland-schwer", name: "Inland schwer", carrierCode: "dhl", matches: domestic, product: () => "V01PAK" },
];

export interface ShippingDecision {
  rule: ShippingRule;
  product: string;
  trace: { rule: string; matched: boolean }[];
}

export function decideShipping(parcel: ParcelFacts): ShippingDecision | null {
  const trace: ShippingDecision["trace"] = [];
  for (const rule of SHIPPING_RULES) {
    const matched = rule.matches(parcel);
    trace.push({ rule: rule.id, matched });
    if (matched) return { rule, product: rule.product(parcel), trace };
  }
  return null;
}
