// German display formats for dates, money and identifiers.

const DATE_TIME_DE = new Intl.DateTimeFormat("de-DE", {
  day: "2-digit",
  month: "2-digit",
  year: "2-digit",
  hour: "2-digit",
  minute: "2-digit",
});

/** Short German date and time, e.g. "31.12.27, 14:05"; empty → "—"; unparsable input unchanged. */
export function fmtDate(iso: string | null | undefined): string {
  if (iso === null || iso === undefined || iso === "") return "—";
  const date = new Date(iso);
  return Number.isNaN(date.getTime()) ? String(iso) : DATE_TIME_DE.format(date);
}

/** German currency format, e.g. "12,50 €"; an unsupported currency gives "12.50 XYZ". */
export function fmtMoney(value: number | string | null | undefined, currency: string | null = "EUR"): string {
  const amount = Number(value);
  if (value === null || value === undefined || value === "" || !Number.isFinite(amount)) return "—";
  // An answer without a currency gets the amount alone: no made-up currency, never "null".
  if (currency === null || currency.trim() === "") return new Intl.NumberFormat("de-DE", { minimumFractionDigits: 2, maximumFractionDigits: 2 }).format(amount);
  try {
    return new Intl.NumberFormat("de-DE", { style: "currency", currency }).format(amount);
  } catch {
    return `${amount.toFixed(2)} ${currency}`;
  }
}

/** The first 8 characters of an id, or "—". */
export function shortId(id: string | number | null | undefined): string {
  const text = id === null || id === undefined ? "" : String(id);
  return text ? text.slice(0, 8) : "—";
}
