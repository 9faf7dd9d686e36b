// Test fixture: the real client over a transport that answers by method and path (a handler may
// change its answer as the simulated state moves on) and records what was sent.
import { Api } from "../../../core/api/api.js";
import type { ApiFetch } from "../../../core/api/client.js";
import { jsonResponse } from "../../../core/api/api.fixture.js";
import { createStore, KEY_TOKEN } from "../../../core/storage/session-store.js";

export const BASE_URL = "https://wms.example.test";

export interface Sent {
  method: string;
  path: string;
  body: unknown;
  key: string | null;
}

type Handler = (body: unknown) => Response | Error | Promise<Response | Error>;

export const ok = (data: unknown, status = 200) => jsonResponse(status, { success: true, data });
export const refused = (status: number, error: string, code = "ERROR", payload?: unknown) =>
  jsonResponse(status, { success: false, error, code, ...(payload === undefined ? {} : { payload }) });

export function routedApi(routes: Record<string, Handler>) {
  const sent: Sent[] = [];
  const values = new Map<string, string>([[KEY_TOKEN, "tok-1"]]);
  const fetch: ApiFetch = async (url, init) => {
    const method = init.method ?? "GET";
    const path = url.slice(BASE_URL.length);
    const body = typeof init.body === "string" ? JSON.parse(init.body) : undefined;
    sent.push({ method, path, body, key: new Headers(init.headers).get("Idempotency-Key") });
    const handler = routes[`${method} ${path}`];
    const reply = handler ? await handler(body) : jsonResponse(404, { success: false, error: "Not found", code: "NOT_FOUND" });
    if (reply instanceof Error) throw reply;
    return reply;
  };
  const store = createStore(() => ({
    get: async (key) => values.get(key) ?? null,
    set: async (key, value) => void values.set(key, value),
    delete: async (key) => void values.delete(key),
    configuredBaseUrl: async () => BASE_URL,
  }));
  return { api: new Api({ store, fetch }), sent, routes };
}
