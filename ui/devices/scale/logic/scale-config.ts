// The station's scale configuration: its fields, allowed values and the one normalisation that
// every load and save goes through. One scale per station, kept in the DeviceStore only.
import { isRealDate } from "../../../core/kit/logic/german-date.js";
import { isRecord } from "../../../core/records.js";
import { readPositiveGrams } from "./scale-grams.js";

export const SCALE_CONFIG_KEY = "wms-scale-config";
export const SCALE_SCHEMA_VERSION = 2;

export type ScaleProtocol = "kern-de-legacy" | "kern-kcp";
export type ScaleParity = "none" | "even" | "odd";
export type ScaleUnit = "kg" | "g";

export interface ScaleConfig {
  schemaVersion: number;
  /** Take the live weight into the packing station's weight field. */
  enabled: boolean;
  /** Serial device path; empty means no scale. */
  port: string;
  baud: number;
  dataBits: number;
  parity: ScaleParity;
  stopBits: number;
  /** Repeat command for KCP scales, trimmed and in capitals. */
  command: string;
  protocol: ScaleProtocol;
  /** The scale's display unit, used when a line carries none. */
  unit: ScaleUnit;
  /** Minimum load from the type plate, grams. */
  minLoadG: number | null;
  /** Maximum load from the type plate, grams. */
  maxLoadG: number | null;
  /** End of the legal calibration as YYYY-MM-DD, or empty. */
  calibratedUntil: string;
}

/** What a caller may hand over for a field: raw input values are normalised. */
export type ScaleConfigPatch = { [K in keyof ScaleConfig]?: unknown };

export interface ScaleChoice<T> {
  id: T;
  title: string;
}

export const BAUD_RATES: readonly number[] = [1200, 2400, 4800, 9600, 19200];
export const DATA_BITS: readonly number[] = [7, 8];
export const STOP_BITS: readonly number[] = [1, 2];

export const PARITIES: readonly ScaleChoice<ScaleParity>[] = [
  { id: "none", title: "Keine (N)" },
  { id: "even", title: "Gerade (E)" },
  { id: "odd", title: "Ungerade (O)" },
];

export const PROTOCOLS: readonly ScaleChoice<ScaleProtocol>[] = [
  { id: "kern-de-legacy", title: "Standard-RS232 (empfohlen)" },
  { id: "kern-kcp", title: "KCP / MT-SICS" },
];

export const UNITS: readonly ScaleChoice<ScaleUnit>[] = [
  { id: "kg", title: "Kilogramm (kg)" },
  { id: "g", title: "Gramm (g)" },
];

export const DEFAULT_COMMAND = "SIR";

/** A fresh station: no scale. */
export const DEFAULT_SCALE_CONFIG: Readonly<ScaleConfig> = Object.freeze({
  schemaVersion: SCALE_SCHEMA_VERSION,
  enabled: false,
  port: "",
  baud: 9600,
  dataBits: 8,
  parity: "none",
  stopBits: 1,
  command: DEFAULT_COMMAND,
  protocol: "kern-de-legacy",
  unit: "kg",
  minLoadG: null,
  maxLoadG: null,
  calibratedUntil: "",
});

/** The station has a scale to take the live weight from (inside the desktop host). */
export function isScaleSetUp(config: Pick<ScaleConfig, "enabled" | "port">): boolean {
  return config.enabled && config.port !== "";
}

/** Any stored or entered value as a complete, valid configuration; what is not allowed falls back to the default. */
export function normalizeConfig(raw: unknown): ScaleConfig {
  const input = isRecord(raw) ? raw : {};
  const d = DEFAULT_SCALE_CONFIG;
  return {
    schemaVersion: SCALE_SCHEMA_VERSION,
    enabled: Boolean(input.enabled),
    port: typeof input.port === "string" ? input.port : d.port,
    baud: allowedNumber(input.baud, BAUD_RATES, d.baud),
    dataBits: allowedNumber(input.dataBits, DATA_BITS, d.dataBits),
    parity: allowedId(input.parity, PARITIES, d.parity),
    stopBits: allowedNumber(input.stopBits, STOP_BITS, d.stopBits),
    command: normalizeCommand(input.command),
    protocol: allowedId(input.protocol, PROTOCOLS, d.protocol),
    unit: allowedId(input.unit, UNITS, d.unit),
    minLoadG: readPositiveGrams(input.minLoadG),
    maxLoadG: readPositiveGrams(input.maxLoadG),
    calibratedUntil: typeof input.calibratedUntil === "string" && isCalendarDate(input.calibratedUntil.trim()) ? input.calibratedUntil.trim() : "",
  };
}

/**
 * A configuration as found in the store. The first version offered only the KCP profile, so a
 * "kern-kcp" stored before version 2 was no informed choice of model and is read as the standard
 * profile; from version 2 on it is kept.
 */
export function readStoredConfig(stored: unknown): ScaleConfig {
  if (!isRecord(stored)) return normalizeConfig({});
  const beforeVersion2 = !(Number(stored.schemaVersion) >= SCALE_SCHEMA_VERSION);
  return normalizeConfig(beforeVersion2 && stored.protocol === "kern-kcp" ? { ...stored, protocol: "kern-de-legacy" } : stored);
}

export function normalizeCommand(value: unknown): string {
  const command = typeof value === "string" ? value.trim().toUpperCase() : "";
  return command || DEFAULT_COMMAND;
}

/** Four digits, hyphen, two digits, hyphen, two digits, naming a real calendar date. */
export function isCalendarDate(text: string): boolean {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text);
  return match !== null && isRealDate(Number(match[1]), Number(match[2]), Number(match[3]));
}

function allowedNumber(value: unknown, allowed: readonly number[], fallback: number): number {
  if (typeof value !== "number" && typeof value !== "string") return fallback;
  const number = Number(value);
  return allowed.includes(number) ? number : fallback;
}

function allowedId<T extends string>(value: unknown, choices: readonly ScaleChoice<T>[], fallback: T): T {
  return choices.find((choice) => choice.id === value)?.id ?? fallback;
}
