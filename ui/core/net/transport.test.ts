import { afterEach, describe, expect, it, vi } from "vitest";
import { appFetch } from "./app-fetch.js";
import { bytesToBase64 } from "../base64.js";
import type { HostBridge } from "../host.js";
import { transportFetch } from "./transport.js";

afterEach(() => {
  vi.unstubAllGlobals();
});

function hostWithAnswer(text: string): HostBridge {
  const payload = new TextEncoder().encode(text);
  const framed = new Uint8Array([...payload, 1]);
  return {
    http: {
      open: vi.fn(async () => 1),
      send: vi.fn(async () => ({ status: 200, statusText: "OK", url: "u", headers: [], bodyId: 2 })),
      readChunk: vi.fn(async () => bytesToBase64(framed)),
      cancelRequest: vi.fn(async () => undefined),
      cancelBody: vi.fn(async () => undefined),
    },
  } as unknown as HostBridge;
}

describe("transport choice", () => {
  it("uses the host transport inside the desktop host, not the page's fetch", async () => {
    const pageFetch = vi.fn();
    vi.stubGlobal("window", { __QUARLON__: hostWithAnswer("vom Host") });
    vi.stubGlobal("fetch", pageFetch);
    const response = await transportFetch("http://127.0.0.1:5173/api/x");
    expect(await response.text()).toBe("vom Host");
    expect(pageFetch).not.toHaveBeenCalled();
  });

  it("uses the page's fetch in a plain browser and hands over the whole body", async () => {
    const pageFetch = vi.fn(async () => new Response("aus dem Browser", { status: 201 }));
    vi.stubGlobal("fetch", pageFetch);
    const response = await transportFetch("http://127.0.0.1:5173/api/x", { method: "POST", body: "{}" });
    expect(response.status).toBe(201);
    expect(await response.text()).toBe("aus dem Browser");
    expect(pageFetch).toHaveBeenCalledWith("http://127.0.0.1:5173/api/x", { method: "POST", body: "{}" });
  });

  it("reports a cancelled page fetch like the host transport does", async () => {
    vi.stubGlobal("fetch", async (_url: string, init: RequestInit) => {
      init.signal?.throwIfAborted();
      return new Response("");
    });
    await expect(transportFetch("http://x/api", { signal: AbortSignal.abort() })).rejects.toThrow("Request cancelled");
  });

  it("fails without any transport", async () => {
    vi.stubGlobal("fetch", undefined);
    await expect(transportFetch("http://x/api")).rejects.toThrow("Kein HTTP-Transport verfügbar.");
  });
});

describe("appFetch", () => {
  it("runs under the application-wide limiter: the seventh request waits for a free slot", async () => {
    const answers: Array<() => void> = [];
    const pageFetch = vi.fn(() => new Promise<Response>((resolve) => answers.push(() => resolve(new Response("ok")))));
    vi.stubGlobal("fetch", pageFetch);
    const requests = Array.from({ length: 7 }, (_, i) => appFetch(`http://x/api/${i}`));
    await vi.waitFor(() => expect(pageFetch).toHaveBeenCalledTimes(6));
    answers[0]();
    await vi.waitFor(() => expect(pageFetch).toHaveBeenCalledTimes(7));
    answers.slice(1).forEach((answer) => answer());
    await Promise.all(requests);
  });
});
