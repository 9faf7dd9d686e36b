import { describe, expect, it, vi } from "vitest";
import { base64ToBytes, bytesToBase64 } from "../base64.js";
import { hostFetch, type HostHttp } from "./host-fetch.js";
import { DESKTOP_ORIGIN, type HostHttpRequest, type HostHttpResponseHead } from "../host.js";
import { deferred } from "../deferred.fixture.js";

const URL_ = "http://127.0.0.1:5173/api/orders";

/** One body chunk as the host sends it: payload plus the final flag byte. */
function chunk(payload: string, final: boolean): string {
  const bytes = new TextEncoder().encode(payload);
  const framed = new Uint8Array(bytes.length + 1);
  framed.set(bytes);
  framed[bytes.length] = final ? 1 : 0;
  return bytesToBase64(framed);
}

function head(status: number, headers: Array<[string, string]> = [["content-type", "application/json"]]): HostHttpResponseHead {
  return { status, statusText: status === 200 ? "OK" : "", url: `${URL_}?final`, headers, bodyId: 77 };
}

/** A host transport whose answers the test scripts; chunks are served in order. */
function fakeHttp(options: { head?: HostHttpResponseHead; chunks?: string[] } = {}) {
  const chunks = [...(options.chunks ?? [chunk("", true)])];
  const opened: HostHttpRequest[] = [];
  const http = {
    open: vi.fn(async (request: HostHttpRequest) => {
      opened.push(request);
      return 11;
    }),
    send: vi.fn(async () => options.head ?? head(200)),
    readChunk: vi.fn(async () => {
      const next = chunks.shift();
      if (next === undefined) throw new Error("no more chunks");
      return next;
    }),
    cancelRequest: vi.fn(async () => undefined),
    cancelBody: vi.fn(async () => undefined),
  } satisfies HostHttp;
  return { http, opened };
}

describe("host transport adapter: cancellation", () => {
  it("fails before opening when the signal is already set", async () => {
    const { http } = fakeHttp();
    await expect(hostFetch(http, URL_, { signal: AbortSignal.abort() })).rejects.toThrow("Request cancelled");
    expect(http.open).not.toHaveBeenCalled();
  });

  it("cancels a request that was being opened once its id arrives", async () => {
    const { http } = fakeHttp();
    const opening = deferred<number>();
    http.open.mockReturnValueOnce(opening.promise);
    const controller = new AbortController();
    const result = hostFetch(http, URL_, { signal: controller.signal });
    await vi.waitFor(() => expect(http.open).toHaveBeenCalled());
    controller.abort();
    await expect(result).rejects.toThrow("Request cancelled");
    opening.resolve(12);
    await vi.waitFor(() => expect(http.cancelRequest).toHaveBeenCalledWith(12));
    expect(http.send).not.toHaveBeenCalled();
  });

  it("cancels an opened request while waiting for the answer", async () => {
    const { http } = fakeHttp();
    const answer = deferred<HostHttpResponseHead>();
    http.send.mockReturnValueOnce(answer.promise);
    const controller = new AbortController();
    const result = hostFetch(http, URL_, { signal: controller.signal });
    await vi.waitFor(() => expect(http.send).toHaveBeenCalledWith(11));
    controller.abort();
    await expect(result).rejects.toThrow("Request cancelled");
    expect(http.cancelRequest).toHaveBeenCalledWith(11);
    answer.resolve(head(200)); // a late head: its body is released
    await vi.waitFor(() => expect(http.cancelBody).toHaveBeenCalledWith(77));
  });

  it("cancels the body when the signal fires while a normal body is read", async () => {
    const { http } = fakeHttp();
    const controller = new AbortController();
    http.readChunk.mockImplementationOnce(async () => {
      controller.abort();
      return chunk("teil", false);
    });
    http.readChunk.mockReturnValueOnce(new Promise(() => undefined));
    await expect(hostFetch(http, URL_, { signal: controller.signal })).rejects.toThrow("Request cancelled");
    expect(http.cancelBody).toHaveBeenCalledWith(77);
  });
});

describe("host transport adapter: responses", () => {
  it("joins the chunks of a normal body and carries status, URL and headers", async () => {
    const { http } = fakeHttp({
      head: head(200, [
        ["content-type", "application/json"],
        ["set-auth-token", "t"],
      ]),
      chunks: [chunk('{"succ', false), chunk('ess":true}', false), chunk("", true)],
    });
    const response = await hostFetch(http, URL_);
    expect(await response.json()).toEqual({ success: true });
    expect(response.status).toBe(200);
    expect(response.statusText).toBe("OK");
    expect(response.url).toBe(`${URL_}?final`);
    expect(response.headers.get("set-auth-token")).toBe("t");
    expect(http.readChunk).toHaveBeenCalledTimes(3);
  });

  it.each([204, 304])("a %i answer has no body and nothing is read", async (status) => {
    const { http } = fakeHttp({ head: head(status, []) });
    const response = await hostFetch(http, URL_);
    expect(response.status).toBe(status);
    expect(response.body).toBeNull();
    expect(http.readChunk).not.toHaveBeenCalled();
  });

  it("a 200 answer with an empty body yields an empty body", async () => {
    const { http } = fakeHttp({ chunks: [chunk("", true)] });
    const response = await hostFetch(http, URL_);
    expect(response.body).not.toBeNull();
    expect(await response.text()).toBe("");
  });

  it("a read failure fails the request and cancels the body", async () => {
    const { http } = fakeHttp({ chunks: [chunk("a", false)] });
    await expect(hostFetch(http, URL_)).rejects.toThrow("no more chunks");
    expect(http.cancelBody).toHaveBeenCalledWith(77);
  });
});

describe("host transport adapter: bounds", () => {
  it("hands the time and size limits to the host with the request", async () => {
    const { http, opened } = fakeHttp();
    await hostFetch(http, URL_, {}, false, { timeoutMs: 20_000, maxBytes: 1024 });
    expect(opened[0]).toMatchObject({ timeoutMs: 20_000, maxBytes: 1024 });
  });

  it("stops reading an answer above the size limit, fails it and frees the body", async () => {
    const { http } = fakeHttp({ chunks: [chunk("1234", false), chunk("5678", false), chunk("9", true)] });
    await expect(hostFetch(http, URL_, {}, false, { timeoutMs: 0, maxBytes: 6 })).rejects.toThrow("Die Antwort des Servers ist zu groß.");
    expect(http.readChunk).toHaveBeenCalledTimes(2);
    expect(http.cancelBody).toHaveBeenCalledWith(77);
  });
});

describe("host transport adapter: request", () => {
  it("replaces any Origin with the desktop origin and keeps the caller's headers first", async () => {
    const { http, opened } = fakeHttp();
    await hostFetch(http, URL_, { headers: { Origin: "http://evil.example", "X-Trace": "1" } });
    const [request] = opened;
    expect(request.method).toBe("GET");
    expect(request.bodyBase64).toBeNull();
    expect(request.headers[0]).toEqual(["X-Trace", "1"]);
    expect(request.headers.filter(([name]) => name.toLowerCase() === "origin")).toEqual([["Origin", DESKTOP_ORIGIN]]);
  });

  it("serialises a multipart form and carries its generated content type", async () => {
    const { http, opened } = fakeHttp();
    const form = new FormData();
    form.append("file", new Blob(["JPEGDATA"], { type: "image/jpeg" }), "foto.jpg");
    await hostFetch(http, URL_, { method: "POST", body: form, headers: { Authorization: "Bearer t" } });
    const [request] = opened;
    const contentType = request.headers.find(([name]) => name === "content-type")?.[1] ?? "";
    const boundary = /^multipart\/form-data; boundary=(.+)$/.exec(contentType)?.[1];
    expect(boundary).toBeTruthy();
    const body = new TextDecoder().decode(base64ToBytes(request.bodyBase64!));
    expect(body).toContain(`--${boundary}`);
    expect(body).toContain('name="file"; filename="foto.jpg"');
    expect(body).toContain("JPEGDATA");
    expect(request.headers[0]).toEqual(["Authorization", "Bearer t"]);
  });

  it("does not add a content type the caller set", async () => {
    const { http, opened } = fakeHttp();
    await hostFetch(http, URL_, { method: "POST", body: "{}", headers: [["Content-Type", "application/json"]] });
    const types = opened[0].headers.filter(([name]) => name.toLowerCase() === "content-type");
    expect(types).toEqual([["Content-Type", "application/json"]]);
    expect(atob(opened[0].bodyBase64!)).toBe("{}");
  });
});

describe("host transport adapter: streaming", () => {
  it("delivers chunks as they arrive and ends after the final one", async () => {
    const { http } = fakeHttp({ chunks: [chunk("data: a\n\n", false), chunk("", false), chunk("data: b\n\n", true)] });
    const response = await hostFetch(http, URL_, {}, true);
    expect(await response.text()).toBe("data: a\n\ndata: b\n\n");
    expect(http.cancelBody).not.toHaveBeenCalled();
  });

  it("cancels the body at the host when the reader abandons it", async () => {
    const { http } = fakeHttp({ chunks: [chunk("data: a\n\n", false), chunk("data: b\n\n", false)] });
    const reader = (await hostFetch(http, URL_, {}, true)).body!.getReader();
    expect(new TextDecoder().decode((await reader.read()).value)).toBe("data: a\n\n");
    await reader.cancel();
    expect(http.cancelBody).toHaveBeenCalledWith(77);
  });

  it("fails the body with Request cancelled when the signal fires", async () => {
    const { http } = fakeHttp({ chunks: [chunk("x", false)] });
    http.readChunk.mockImplementation(() => new Promise(() => undefined));
    const controller = new AbortController();
    const reader = (await hostFetch(http, URL_, { signal: controller.signal }, true)).body!.getReader();
    const reading = reader.read();
    controller.abort();
    await expect(reading).rejects.toThrow("Request cancelled");
    expect(http.cancelBody).toHaveBeenCalledWith(77);
  });

  it("fails the body and cancels it when a chunk cannot be read", async () => {
    const { http } = fakeHttp({ chunks: [chunk("x", false)] });
    const reader = (await hostFetch(http, URL_, {}, true)).body!.getReader();
    await reader.read();
    await expect(reader.read()).rejects.toThrow("no more chunks");
    expect(http.cancelBody).toHaveBeenCalledWith(77);
  });
});
