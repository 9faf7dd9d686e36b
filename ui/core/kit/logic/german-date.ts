// German date entry: parsing, formatting and the calendar grid. No user-interface access.

export const MONTHS_DE = ["Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober", "November", "Dezember"] as const;
export const WEEKDAYS_DE = ["Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"] as const;

export const DATE_FORMAT_ERROR = "Datum als TT.MM.JJJJ eingeben, z. B. 31.12.2027.";
const MIN_YEAR = 1900;
const MAX_YEAR = 2199;

/** An empty `iso` means no date was entered. */
export type GermanDateResult = { ok: true; iso: string } | { ok: false; error: string };

const ISO_FORM = /^(\d{4})-(\d{1,2})-(\d{1,2})$/;
const SEPARATED_FORM = /^(\d{1,2})[.\-/ ](\d{1,2})[.\-/ ](\d{2}|\d{4})$/;
const DIGITS_FORM = /^(\d{2})(\d{2})(\d{2}|\d{4})$/;

export function parseGermanDate(text: string | null | undefined): GermanDateResult {
  const input = String(text ?? "").trim();
  if (!input) return { ok: true, iso: "" };
  let parts: [string, string, string] | null = null;
  const iso = ISO_FORM.exec(input);
  if (iso) parts = [iso[3], iso[2], iso[1]];
  const german = SEPARATED_FORM.exec(input) ?? DIGITS_FORM.exec(input);
  if (german) parts = [german[1], german[2], german[3]];
  if (!parts) return { ok: false, error: DATE_FORMAT_ERROR };

  const day = Number(parts[0]);
  const month = Number(parts[1]);
  const year = parts[2].length === 2 ? 2000 + Number(parts[2]) : Number(parts[2]);
  if (!isRealDate(year, month, day)) return { ok: false, error: `Den ${pad2(day)}.${pad2(month)}.${year} gibt es nicht.` };
  return { ok: true, iso: `${year}-${pad2(month)}-${pad2(day)}` };
}

/** A calendar date that exists, with a year from 1900 to 2199. */
export function isRealDate(year: number, month: number, day: number): boolean {
  if (![year, month, day].every(Number.isInteger)) return false;
  if (year < MIN_YEAR || year > MAX_YEAR || month < 1 || month > 12 || day < 1) return false;
  return day <= daysInMonth(year, month);
}

/** "2027-12-31…" → "31.12.2027"; any other text unchanged. */
export function formatGermanDate(text: string | null | undefined): string {
  const input = String(text ?? "");
  const match = /^(\d{4})-(\d{2})-(\d{2})/.exec(input);
  return match ? `${match[3]}.${match[2]}.${match[1]}` : input;
}

export interface CalendarDay {
  iso: string;
  day: number;
  inMonth: boolean;
}

/** The Monday-first weeks covering a month (month 1–12). */
export function monthGrid(year: number, month: number): CalendarDay[][] {
  const first = new Date(Date.UTC(year, month - 1, 1));
  const leading = (first.getUTCDay() + 6) % 7;
  const cells = Math.ceil((leading + daysInMonth(year, month)) / 7) * 7;
  const weeks: CalendarDay[][] = [];
  for (let cell = 0; cell < cells; cell++) {
    const date = new Date(Date.UTC(year, month - 1, 1 - leading + cell));
    if (cell % 7 === 0) weeks.push([]);
    weeks[weeks.length - 1].push({
      iso: isoOf(date.getUTCFullYear(), date.getUTCMonth() + 1, date.getUTCDate()),
      day: date.getUTCDate(),
      inMonth: date.getUTCMonth() === month - 1,
    });
  }
  return weeks;
}

/** The ISO date of a moment in local time. */
export function localIsoDate(date: Date): string {
  return isoOf(date.getFullYear(), date.getMonth() + 1, date.getDate());
}

function daysInMonth(year: number, month: number): number {
  return new Date(Date.UTC(year, month, 0)).getUTCDate();
}

function isoOf(year: number, month: number, day: number): string {
  return `${String(year).padStart(4, "0")}-${pad2(month)}-${pad2(day)}`;
}

function pad2(value: number): string {
  return String(value).padStart(2, "0");
}
