// Test fixture: an Api wired to an in-memory store and a scripted transport that records requests.
import type { ApiFetch } from "./client.js";
import { Api } from "./api.js";
import { createStore, KEY_TOKEN, type StoreBackend } from "../storage/session-store.js";

export const BASE_URL = "https://wms.example.test";

export interface SentRequest {
  url: string;
  method: string;
  headers: Headers;
  body: BodyInit | null | undefined;
}

type Reply = Response | Error | string;

export function jsonResponse(status: number, body: unknown, headers: Record<string, string> = {}): Response {
  const text = typeof body === "string" ? body : JSON.stringify(body);
  return new Response(status === 204 ? null : text, {
    status,
    headers: { "content-type": "application/json", ...headers },
  });
}

export function textResponse(status: number, text: string, contentType = "text/plain; charset=utf-8"): Response {
  return new Response(text, { status, headers: { "content-type": contentType } });
}

export function fakeServer(initial: Record<string, string> = { [KEY_TOKEN]: "tok-1" }) {
  const values = new Map(Object.entries(initial));
  const failingWrites = new Map<string, string>();
  const backend: StoreBackend = {
    get: async (key) => values.get(key) ?? null,
    set: async (key, value) => {
      const failure = failingWrites.get(key);
      if (failure) throw failure; // the host rejects with a plain string
      values.set(key, value);
    },
    delete: async (key) => {
      values.delete(key);
    },
    configuredBaseUrl: async () => BASE_URL,
  };
  const sent: SentRequest[] = [];
  const replies: Reply[] = [];
  const fetch: ApiFetch = async (url, init) => {
    sent.push({ url, method: init.method ?? "GET", headers: new Headers(init.headers), body: init.body });
    const reply = replies.shift() ?? jsonResponse(200, { success: true });
    if (reply instanceof Response) return reply;
    throw reply;
  };
  return {
    api: new Api({ store: createStore(() => backend), fetch }),
    values,
    sent,
    failingWrites,
    reply(...next: Reply[]) {
      replies.push(...next);
    },
    lastJsonBody(): unknown {
      const body = sent[sent.length - 1]?.body;
      return typeof body === "string" ? JSON.parse(body) : body;
    },
  };
}
