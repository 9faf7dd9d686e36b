// Print profiles: one per document role, kept per station in a store (the station's DeviceStore,
// see print-profile-store.ts), so whoever works at a packing table prints on that table's
// printers. Everything read or written is normalised.
import { isRecord } from "../../../core/records.js";
import type { PdfSize } from "./print-settings.js";

export type PrintRole = "label" | "return" | "slip";
export type PrintFormat = "zpl" | "pdf";

export interface PrintProfile {
  /** Destination name; empty = no fixed printer, documents go to the print dialog. */
  printer: string;
  format: PrintFormat;
  size: PdfSize;
  /** At least 1. */
  copies: number;
  /** Print right after a label was created (read for "label" only). */
  autoprint: boolean;
}

export type PrintProfiles = Record<PrintRole, PrintProfile>;

export interface RoleInfo {
  id: PrintRole;
  title: string;
  hint: string;
  format: PrintFormat;
  size: PdfSize;
}

/** The document roles in the order of their cards. */
export const PRINT_ROLES: readonly RoleInfo[] = [
  { id: "label", title: "Versandlabel", hint: "Carrier-Etikett für das Paket", format: "zpl", size: "4x6" },
  { id: "return", title: "Retourenlabel", hint: "Beileger für die Rücksendung", format: "pdf", size: "a4" },
  { id: "slip", title: "Lieferschein", hint: "Lieferschein fürs Paket", format: "pdf", size: "a4" },
];

export interface Choice<T extends string> {
  id: T;
  title: string;
}

export const PRINT_FORMATS: readonly Choice<PrintFormat>[] = [
  { id: "zpl", title: "ZPL (Etikettendrucker)" },
  { id: "pdf", title: "PDF" },
];

export const PRINT_SIZES: readonly Choice<PdfSize>[] = [
  { id: "4x6", title: '4x6" Thermo' },
  { id: "100x70", title: "100x70 mm" },
  { id: "a4", title: "A4" },
];

export const PROFILES_KEY = "wms-printer-profiles";
/** The former single-printer setting, read once by the migration and then removed. */
export const LEGACY_PRINTER_KEY = "wms-pack-printer";
export const LEGACY_ZPL_KEY = "wms-pack-zpl";
export const LEGACY_AUTOPRINT_KEY = "wms-pack-autoprint";

/** The part of the DeviceStore the profiles use. */
export interface ProfileStore {
  get(key: string): string | null;
  set(key: string, value: string): unknown;
  remove(key: string): unknown;
}

/** The defaults of a role; an unknown role prints PDF on A4. */
export function emptyProfile(role: string): PrintProfile {
  const info = roleInfo(role);
  return { printer: "", format: info?.format ?? "pdf", size: info?.size ?? "a4", copies: 1, autoprint: false };
}

/** A stored or patched profile as it may be kept: anything unusable takes the role's default. */
export function normalizeProfile(role: string, raw: unknown): PrintProfile {
  const defaults = emptyProfile(role);
  const fields = isRecord(raw) ? raw : {};
  return {
    printer: typeof fields.printer === "string" ? fields.printer : "",
    format: PRINT_FORMATS.some((format) => format.id === fields.format) ? (fields.format as PrintFormat) : defaults.format,
    size: PRINT_SIZES.some((size) => size.id === fields.size) ? (fields.size as PdfSize) : defaults.size,
    copies: normalizeCopies(fields.copies),
    autoprint: Boolean(fields.autoprint),
  };
}

/** The whole part of a number of copies; 1 for anything below 1 or not a number. */
export function normalizeCopies(value: unknown): number {
  const whole = Math.floor(Number(value));
  return Number.isFinite(whole) && whole >= 1 ? whole : 1;
}

/** All roles, normalised; runs the one-time migration of the former single-printer setting. */
export function loadProfiles(store: ProfileStore): PrintProfiles {
  const text = safely(() => store.get(PROFILES_KEY), null);
  if (text === null) {
    const migrated = migrateLegacyPrinter(store);
    if (!migrated) return defaultProfiles();
    saveProfiles(migrated, store);
    return migrated;
  }
  const stored = safely<unknown>(() => JSON.parse(text), null);
  if (!isRecord(stored)) return defaultProfiles();
  return profilesFrom(stored);
}

/** Writes every role normalised; a missing store, a non-object argument or a failed write is ignored. */
export function saveProfiles(profiles: unknown, store: ProfileStore): void {
  if (!isRecord(profiles)) return;
  safely(() => store.set(PROFILES_KEY, JSON.stringify(profilesFrom(profiles))), undefined);
}

/** One role's profile, read afresh: callers read it at the moment they print. */
export function getProfile(role: string, store: ProfileStore): PrintProfile {
  return isRole(role) ? loadProfiles(store)[role] : emptyProfile(role);
}

/** Merges the patch over the role's current profile, saves all roles and returns the new profile. */
export function setProfile(role: string, patch: Partial<PrintProfile>, store: ProfileStore): PrintProfile {
  const profiles = loadProfiles(store);
  const current = isRole(role) ? profiles[role] : emptyProfile(role);
  const next = normalizeProfile(role, { ...current, ...patch });
  if (isRole(role)) saveProfiles({ ...profiles, [role]: next }, store);
  return next;
}

/**
 * Seeds the profiles from the former single-printer setting, once: the label role takes its
 * printer, format and auto-print; the legacy keys are removed so an older program version on the
 * same station does not read stale values. Null when there was nothing to migrate.
 */
function migrateLegacyPrinter(store: ProfileStore): PrintProfiles | null {
  const read = (key: string) => safely(() => store.get(key), null);
  const printer = read(LEGACY_PRINTER_KEY);
  const zpl = read(LEGACY_ZPL_KEY);
  const autoprint = read(LEGACY_AUTOPRINT_KEY);
  if (printer === null && zpl === null && autoprint === null) return null;

  const profiles = defaultProfiles();
  profiles.label = { ...profiles.label, printer: printer ?? "", format: zpl === "1" ? "zpl" : "pdf", autoprint: autoprint === "1" };
  for (const key of [LEGACY_PRINTER_KEY, LEGACY_ZPL_KEY, LEGACY_AUTOPRINT_KEY]) safely(() => store.remove(key), undefined);
  return profiles;
}

function profilesFrom(stored: Record<string, unknown>): PrintProfiles {
  return Object.fromEntries(PRINT_ROLES.map(({ id }) => [id, normalizeProfile(id, stored[id])])) as PrintProfiles;
}

function defaultProfiles(): PrintProfiles {
  return profilesFrom({});
}

function roleInfo(role: string): RoleInfo | undefined {
  return PRINT_ROLES.find((info) => info.id === role);
}

function isRole(role: string): role is PrintRole {
  return roleInfo(role) !== undefined;
}

/** The store never throws, but a store handed in may: a storage problem must never block printing. */
function safely<T>(read: () => T, fallback: T): T {
  try {
    return read();
  } catch {
    return fallback;
  }
}
