// Pakajo's priced tariffs: a handful of products per category, priced by weight and destination,
// so the station has a real choice with one cheapest.

export interface PakajoTariff {
  id: number;
  name: string;
  carrier: string;
  /** Pakajo category 1–7. */
  category: number;
  maxKg: number;
  baseEur: number;
  perKgEur: number;
  tracking: boolean;
  signature: boolean;
  insuranceAmount: number | null;
  /** Priority products answer with transitPrio…, the others with transitEco…. */
  priority: boolean;
  transitDays: [number, number];
}

export const PAKAJO_TARIFFS: readonly PakajoTariff[] = Object.freeze([
  {
    id: 111,
    name: "Warensendung",
    carrier: "deutschepost",
    category: 1,
    maxKg: 1,
    baseEur: 2.2,
    perKgEur: 0,
    tracking: false,
    signature: false,
    insuranceAmount: null,
    priority: false,
    transitDays: [2, 4],
  },
  {
    id: 121,
    name: "Hermes Paket",
    carrier: "hermes",
    category: 2,
    maxKg: 25,
    baseEur: 4.6,
    perKgEur: 0.45,
    tracking: true,
    signature: false,
    insuranceAmount: null,
    priority: false,
    transitDays: [2, 3],
  },
  {
    id: 122,
    name: "DPD Classic",
    carrier: "dpd",
    category: 2,
    maxKg: 31.5,
    baseEur: 4.9,
    perKgEur: 0.3,
    tracking: true,
    signature: false,
    insuranceAmount: null,
    priority: false,
    transitDays: [1, 2],
  },
  {
    id: 123,
    name: "GLS BusinessParcel",
    carrier: "gls",
    category: 2,
    maxKg: 40,
    baseEur: 5.2,
    perKgEur: 0.2,
    tracking: true,
    signature: false,
    insuranceAmount: null,
    priority: true,
    transitDays: [1, 1],
  },
  {
    id: 131,
    name: "DHL Paket mit Unterschrift",
    carrier: "dhl",
    category: 3,
    maxKg: 31.5,
    baseEur: 6.9,
    perKgEur: 0.25,
    tracking: true,
    signature: true,
    insuranceAmount: null,
    priority: false,
    transitDays: [1, 2],
  },
  {
    id: 161,
    name: "UPS Standard versichert",
    carrier: "ups",
    category: 6,
    maxKg: 70,
    baseEur: 8.5,
    perKgEur: 0.4,
    tracking: true,
    signature: true,
    insuranceAmount: 500,
    priority: false,
    transitDays: [1, 3],
  },
  {
    id: 171,
    name: "UPS Express Saver",
    carrier: "ups",
    category: 7,
    maxKg: 70,
    baseEur: 14.9,
    perKgEur: 0.6,
    tracking: true,
    signature: true,
    insuranceAmount: null,
    priority: true,
    transitDays: [1, 1],
  },
]);

export interface TariffRequest {
  weightG: number;
  /** Outside Germany: dearer and two days longer. */
  abroad: boolean;
  /** 0 or none: every category. */
  category: number | null;
}

export function tariffPriceEur(tariff: PakajoTariff, request: TariffRequest): number {
  const kg = Math.max(1, Math.ceil(request.weightG / 1000));
  const home = tariff.baseEur + tariff.perKgEur * kg;
  return Math.round((request.abroad ? home * 2.2 + 3 : home) * 100) / 100;
}

/** The tariffs that can carry this parcel, in table order. */
export function tariffsFor(request: TariffRequest): PakajoTariff[] {
  return PAKAJO_TARIFFS.filter((tariff) => (!request.category || tariff.category === request.category) && request.weightG <= tariff.maxKg * 1000);
}

/** A tariff as the options list answers it. */
export function tariffOption(tariff: PakajoTariff, request: TariffRequest): Record<string, unknown> {
  const extraDays = request.abroad ? 2 : 0;
  const [from, to] = tariff.transitDays.map((days) => days + extraDays);
  return {
    id: tariff.id,
    name: tariff.name,
    price: tariffPriceEur(tariff, request),
    currency: "EUR",
    tracking: tariff.tracking,
    carrier: tariff.carrier,
    insured: tariff.insuranceAmount !== null,
    insuranceAmount: tariff.insuranceAmount,
    signature: tariff.signature,
    ...(tariff.priority ? { transitPrioFrom: from, transitPrioTo: to } : { transitEcoFrom: from, transitEcoTo: to }),
  };
}

export function cheapestTariff(tariffs: readonly PakajoTariff[], request: TariffRequest): PakajoTariff | null {
  return tariffs.reduce<PakajoTariff | null>(
    (best, tariff) => (best === null || tariffPriceEur(tariff, request) < tariffPriceEur(best, request) ? tariff : best),
    null,
  );
}
