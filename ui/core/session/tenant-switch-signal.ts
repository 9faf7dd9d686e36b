// The early warning one instance of the station application leaves in the DeviceStore after it
// changed the tenant, so that other instances on the device start over. It is a hint only: a
// tenant-bound booking still proves the tenant with the server first.
import type { DeviceStore } from "../storage/device-store.js";
import { isRecord } from "../records.js";

export const TENANT_SWITCH_SIGNAL_KEY = "wms:tenant-switch-signal";
const SIGNAL_VERSION = 1;

export interface TenantSwitchSignal {
  version: 1;
  tenantId: string;
  sourceId: string;
  /** ISO 8601 time. */
  emittedAt: string;
}

/** Names one loaded instance: a random UUID, or a time-and-chance id where none can be drawn. */
export function createInstanceId(
  randomUUID: (() => string) | null = globalThis.crypto?.randomUUID?.bind(globalThis.crypto) ?? null,
  now: () => number = Date.now,
  random: () => number = Math.random,
): string {
  return randomUUID ? randomUUID() : `window-${now()}-${random()}`;
}

const isNonBlank = (value: unknown): value is string => typeof value === "string" && value.trim() !== "";

/** A valid signal, or null for anything else (no JSON, wrong version, a blank field). */
export function parseTenantSwitchSignal(text: string | null): TenantSwitchSignal | null {
  if (text === null) return null;
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (!isRecord(value) || value.version !== SIGNAL_VERSION) return null;
  const { tenantId, sourceId, emittedAt } = value;
  if (!isNonBlank(tenantId) || !isNonBlank(sourceId) || !isNonBlank(emittedAt)) return null;
  return { version: SIGNAL_VERSION, tenantId, sourceId, emittedAt };
}

/** Leaves the signal for `tenantId`; a store that refuses the write is ignored. */
export function writeTenantSwitchSignal(store: Pick<DeviceStore, "setJson">, tenantId: string, sourceId: string, now: Date = new Date()): void {
  const signal: TenantSwitchSignal = { version: SIGNAL_VERSION, tenantId, sourceId, emittedAt: now.toISOString() };
  store.setJson(TENANT_SWITCH_SIGNAL_KEY, signal);
}
