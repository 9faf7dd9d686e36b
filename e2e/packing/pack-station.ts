// Opens the packing table in Chromium as a signed-in packer at a station in Hamburg (or without
// a station warehouse), the way the browser tests of the packing table start.
import type { Page } from "playwright-core";
import type { AppServer } from "../support/chromium.js";
import { DEMO_TENANT_ID } from "../../devserver/data/session/tenants.js";
import { HAMBURG_WAREHOUSE_ID } from "../../devserver/data/warehouses/warehouses.js";
import { signIn, storeSessionOnFirstLoad, type StationBrowser } from "../support/browser.js";

export const PACKER = "packer@demo.quarlon.de";

export interface PackTischOptions {
  email?: string;
  /** The station warehouse; null for none. */
  warehouseId?: string | null;
  /** Wait until the list (or its empty text) is drawn. */
  waitForList?: boolean;
}

/** A session token of `email` in the demo tenant. */
export async function demoTenantSession(server: AppServer, email: string = PACKER): Promise<string> {
  const token = await signIn(server, email);
  await fetch(`${server.url}/api/auth/switch-tenant`, {
    method: "POST",
    headers: { "Content-Type": "application/json", Authorization: `Bearer ${token}` },
    body: JSON.stringify({ tenantId: DEMO_TENANT_ID }),
  });
  return token;
}

/** A devserver test control (`/__sim/…`); its answer's `data`. */
export async function simCall(server: AppServer, method: string, path: string, body?: unknown): Promise<Record<string, any>> {
  const response = await fetch(`${server.url}/__sim/${path}`, {
    method,
    headers: { "content-type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`${method} /__sim/${path} answered HTTP ${response.status}: ${await response.text()}`);
  return ((await response.json()) as { data: Record<string, any> }).data;
}

/** Signs in, seeds the session in the page and opens "Packtisch". */
export async function openPackTisch(station: StationBrowser, options: PackTischOptions = {}): Promise<Page> {
  const { server, context, page } = station;
  const token = await demoTenantSession(server, options.email);
  const warehouseId = options.warehouseId === undefined ? HAMBURG_WAREHOUSE_ID : options.warehouseId;
  await storeSessionOnFirstLoad(context, token, warehouseId);
  await page.goto(`${server.url}/#pack`);
  await page.waitForSelector(".shell:not([hidden])");
  if (options.waitForList !== false) await page.waitForSelector(".queue-rows .queue-row, .queue-placeholder:not([hidden]) .empty-state");
  return page;
}
