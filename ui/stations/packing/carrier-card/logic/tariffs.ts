// Pakajo's categories and tariffs: when the tariffs are loaded again, which one is chosen, and
// how an option reads on its button.
import { fmtMoney } from "../../../../core/kit/logic/format.js";
import type { ServiceOption } from "../../carriers/logic/carrier-types.js";

export const PAKAJO_PRODUKTCODES: readonly { code: string; label: string }[] = Object.freeze([
  { code: "0", label: "Alle Produkte" },
  { code: "1", label: "Paket ohne Tracking" },
  { code: "2", label: "Paket mit Tracking" },
  { code: "3", label: "Paket mit Unterschrift" },
  { code: "4", label: "Brief / Drucksache" },
  { code: "5", label: "Magazin / Zeitschrift" },
  { code: "6", label: "Paket versichert + Tracking" },
  { code: "7", label: "Express" },
]);

export const DEFAULT_PAKAJO_PRODUKTCODE = "2";

export interface TariffKeyInput {
  weightG: number;
  produktcode: string;
  credentialId: string;
  countryCode: string;
  countryName: string;
}

/** Tariffs are loaded once per key; a change of weight, category, account or destination loads again. */
export const tariffLoadKey = (input: TariffKeyInput): string =>
  JSON.stringify([Math.round(input.weightG), input.produktcode, input.credentialId, input.countryCode, input.countryName]);

const priced = (option: ServiceOption): option is ServiceOption & { price: number } => typeof option.price === "number" && Number.isFinite(option.price);

/** The id of the lowest-priced option, or null when none has a price. */
export function cheapestTariffId(options: readonly ServiceOption[]): string | null {
  let best: (ServiceOption & { price: number }) | null = null;
  for (const option of options) if (priced(option) && (best === null || option.price < best.price)) best = option;
  return best?.id ?? null;
}

/** The chosen tariff when it is offered, else the cheapest priced one, else the first: a real id is always set. */
export function chooseTariff(options: readonly ServiceOption[], chosenId: string | null): string | null {
  if (chosenId !== null && options.some((option) => option.id === chosenId)) return chosenId;
  return cheapestTariffId(options) ?? options[0]?.id ?? null;
}

/** A Pakajo tariff id that the label can book: a number above 0. */
export const isBookableTariffId = (id: string | null): boolean => id !== null && /^\d+$/.test(id.trim()) && Number(id) > 0;

function transitText(from: number | null | undefined, to: number | null | undefined): string | null {
  const known = [from, to].filter((value): value is number => typeof value === "number" && Number.isFinite(value));
  if (known.length === 0) return null;
  const [low, high] = known.length === 2 ? [known[0], known[1]] : [known[0], known[0]];
  return `🕒 ${low === high ? low : `${low}–${high}`} Tage Laufzeit`;
}

/** What a tariff button shows: name, badges, facts and price. */
export function tariffOptionTexts(option: ServiceOption, cheapest: boolean): { name: string; badges: string[]; facts: string[]; price: string | null } {
  const facts = [
    option.carrier ? option.carrier.toUpperCase() : null,
    option.tracking ? "📍 Sendungsverfolgung" : null,
    option.signature ? "✍ Unterschrift" : null,
    option.insured
      ? typeof option.insuranceAmount === "number"
        ? `🛡 versichert bis ${fmtMoney(option.insuranceAmount, option.currency || "EUR")}`
        : "🛡 versichert"
      : null,
    transitText(option.transitFrom, option.transitTo),
  ].filter((text): text is string => text !== null);
  return {
    name: option.name.trim() || "Tarif",
    badges: cheapest ? ["günstigste"] : [],
    facts,
    price: priced(option) ? fmtMoney(option.price, option.currency || "EUR") : null,
  };
}

export const TARIFF_TEXTS = Object.freeze({
  category: "Versandkategorie",
  tariff: "Versandprodukt / Tarif",
  needWeight: "Erst Ist-Gewicht erfassen — Tarife werden dann automatisch geladen.",
  loading: "Tarife werden geladen …",
  none: "Keine Tarife für diese Sendung gefunden.",
  noneNoError: "Keine Tarife gefunden — Kategorie/Gewicht prüfen.",
  reload: "↻ Tarife neu laden",
});
