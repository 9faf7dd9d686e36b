import { describe, expect, it } from "vitest";
import { ApiError, isOutcomeUnknown } from "./error.js";
import { Api } from "./api.js";
import { RequestTimeoutError } from "../net/logic/request-limits.js";
import { BASE_URL, fakeServer, jsonResponse, textResponse } from "./api.fixture.js";
import { KEY_BASE, KEY_TOKEN } from "../storage/session-store.js";

interface ErrorCase {
  name: string;
  /** A string is a transport failure with that text. */
  reply: () => Response | string;
  message: string;
  status: number;
  code?: string;
  payload?: unknown;
}

const ERROR_CASES: ErrorCase[] = [
  {
    name: "2xx envelope with success false derives the code before the colon",
    reply: () => jsonResponse(200, { success: false, error: "ORDER_ON_HOLD: Auftrag ist gesperrt." }),
    message: "ORDER_ON_HOLD: Auftrag ist gesperrt.",
    status: 200,
    code: "ORDER_ON_HOLD",
  },
  {
    name: "409 without colon has no code; details become the payload",
    reply: () => jsonResponse(409, { error: "BIN_INBOUND_BLOCKED", details: { bin: "A-01" } }),
    message: "BIN_INBOUND_BLOCKED",
    status: 409,
    payload: { bin: "A-01" },
  },
  {
    name: "explicit code wins over the message; issues become the payload",
    reply: () => jsonResponse(422, { success: false, message: "Menge: ungültig", code: "QTY_INVALID", issues: [{ path: "qty" }] }),
    message: "Menge: ungültig",
    status: 422,
    code: "QTY_INVALID",
    payload: [{ path: "qty" }],
  },
  {
    name: "empty error and message fall through to error_description",
    reply: () => jsonResponse(400, { error: "", message: "", error_description: "invalid_grant" }),
    message: "invalid_grant",
    status: 400,
  },
  {
    name: "payload is the first present of payload, issues, details, customs",
    reply: () => jsonResponse(422, { error: "CUSTOMS_INCOMPLETE", issues: null, details: 1, customs: 2 }),
    message: "CUSTOMS_INCOMPLETE",
    status: 422,
    payload: 1,
  },
  {
    name: "a non-text error member yields HTTP status",
    reply: () => jsonResponse(400, { error: { reason: "x" } }),
    message: "Ungültige Anfrage (HTTP 400)",
    status: 400,
  },
  {
    name: "broken JSON error body",
    reply: () => jsonResponse(500, "{not json"),
    message: "Interner Serverfehler (HTTP 500)",
    status: 500,
  },
  {
    name: "JSON error body that is not an object",
    reply: () => jsonResponse(404, ["nope"]),
    message: "Nicht gefunden (HTTP 404)",
    status: 404,
  },
  {
    name: "HTML error page with a colon gets no code",
    reply: () => textResponse(502, "<html><body>Bad Gateway: upstream</body></html>", "text/html"),
    message: "Server nicht erreichbar (Gateway) (HTTP 502)",
    status: 502,
  },
  {
    name: "short plain-text error is the message, never a code",
    reply: () => textResponse(403, "  Zugriff verweigert: Rolle fehlt \n"),
    message: "Zugriff verweigert: Rolle fehlt",
    status: 403,
  },
  {
    name: "blank plain-text error",
    reply: () => textResponse(500, "   "),
    message: "Interner Serverfehler (HTTP 500)",
    status: 500,
  },
  {
    name: "401 with JSON body keeps the body as payload",
    reply: () => jsonResponse(401, { error: "SESSION_EXPIRED: abgelaufen" }),
    message: "Nicht autorisiert — bitte neu anmelden.",
    status: 401,
    code: "UNAUTHORIZED",
    payload: { error: "SESSION_EXPIRED: abgelaufen" },
  },
  {
    name: "401 with a non-JSON body has no payload",
    reply: () => textResponse(401, "Unauthorized"),
    message: "Nicht autorisiert — bitte neu anmelden.",
    status: 401,
    code: "UNAUTHORIZED",
  },
  {
    name: "transport failure",
    reply: () => "Failed to connect to 127.0.0.1 port 5195 after 0 ms: Couldn't connect to server",
    message: "Netzwerkfehler: Server nicht erreichbar — die Verbindung wurde abgelehnt",
    status: 0,
    code: "NETWORK",
  },
];

describe("error model", () => {
  it.each(ERROR_CASES)("$name", async ({ reply, message, status, code, payload }) => {
    const server = fakeServer();
    server.reply(reply());
    const error = await server.api.get("/api/thing").catch((e: unknown) => e);
    expect(error).toBeInstanceOf(ApiError);
    expect(error).toMatchObject({ name: "ApiError", message, status, code, payload });
  });

  it("a mutation answers with the parsed JSON, the text of a non-JSON answer, nothing for an empty or broken body", async () => {
    const server = fakeServer();
    server.reply(
      jsonResponse(200, { success: true, data: { id: 1 } }, { "content-type": "application/json; charset=utf-8" }),
      textResponse(200, "OK"),
      jsonResponse(200, ""),
      jsonResponse(200, "{broken"),
      jsonResponse(204, null),
    );
    expect(await server.api.post("/api/a", {})).toEqual({ success: true, data: { id: 1 } });
    expect(await server.api.post("/api/b", {})).toBe("OK");
    expect(await server.api.post("/api/c", {})).toBeUndefined();
    expect(await server.api.patch("/api/d", {})).toBeUndefined();
    expect(await server.api.del("/api/e")).toBeUndefined();
  });

  it("a read answers with the envelope, nothing for 204", async () => {
    const server = fakeServer();
    server.reply(jsonResponse(200, { success: true, data: [] }), jsonResponse(204, null));
    expect(await server.api.get("/api/a")).toEqual({ success: true, data: [] });
    expect(await server.api.get("/api/b")).toBeUndefined();
  });

  it.each([
    ["truncated JSON", () => jsonResponse(200, '{"success":true,"data":[{"id":1},')],
    ["an array instead of the envelope", () => jsonResponse(200, [])],
    ["an empty body", () => jsonResponse(200, "")],
    ["JSON null", () => jsonResponse(200, "null")],
    ["an HTML page with 200", () => textResponse(200, "<!doctype html><title>Portal</title>", "text/html")],
    ["plain text with 200", () => textResponse(200, "OK")],
  ])("a read refuses %s as unreadable, never as an empty result", async (_case, reply) => {
    const server = fakeServer();
    server.reply(reply());
    await expect(server.api.get("/api/orders")).rejects.toMatchObject({ message: "Antwort des Servers nicht lesbar", status: 200, code: "UNREADABLE_ANSWER" });
  });

  it.each([
    ["a read", "GET", "RequestTimeoutError", "TIMEOUT"],
    ["a booking", "POST", "RequestTimeoutError", "OUTCOME_UNKNOWN"],
    ["a booking timed out in the host transport", "POST", "Zeitüberschreitung nach 30000 ms", "OUTCOME_UNKNOWN"],
    ["a read timed out in the host transport", "GET", "Zeitüberschreitung nach 20000 ms", "TIMEOUT"],
  ])("a time-out of %s is told apart from a plain network failure", async (_case, method, failure, code) => {
    const server = fakeServer();
    server.reply(failure === "RequestTimeoutError" ? new RequestTimeoutError() : failure);
    const call = method === "GET" ? server.api.get("/api/orders") : server.api.post("/api/orders/1/pack", {}, { idempotency: true });
    const error = await call.catch((reason: unknown) => reason);
    expect(error).toMatchObject({ code, status: 0 });
    expect((error as Error).message).toMatch(/^Zeitüberschreitung/);
    expect(isOutcomeUnknown(error)).toBe(code === "OUTCOME_UNKNOWN");
  });

  it("asks the transport for the limit of the request's kind", async () => {
    const kinds: unknown[] = [];
    const api = new Api({ store: fakeServer().api.store, fetch: async (_url, init) => (kinds.push(init.kind), new Response(null, { status: 204 })) });
    await api.get("/api/a");
    await api.post("/api/b", {});
    await api.post("/api/c", new FormData(), { rawBody: true });
    expect(kinds).toEqual(["read", "booking", "upload"]);
  });

  it("a 401 leaves the stored token in place; the next call sends it again", async () => {
    const server = fakeServer();
    server.reply(jsonResponse(401, { error: "expired" }), jsonResponse(200, { success: true }));
    await expect(server.api.get("/api/orders")).rejects.toMatchObject({ code: "UNAUTHORIZED" });
    expect(server.values.get(KEY_TOKEN)).toBe("tok-1");
    await server.api.get("/api/orders");
    expect(server.sent.map((r) => r.headers.get("authorization"))).toEqual(["Bearer tok-1", "Bearer tok-1"]);
  });

  it("ApiError without message", () => {
    expect(new ApiError()).toMatchObject({ message: "Unbekannter Fehler", status: 0, code: undefined });
  });
});

describe("request headers and body", () => {
  it("sends Accept, bearer token and a JSON body to base URL + path", async () => {
    const server = fakeServer();
    await server.api.post("/api/orders/o1/hold", { reasonCode: "ADDR" });
    const [request] = server.sent;
    expect(request.url).toBe(`${BASE_URL}/api/orders/o1/hold`);
    expect(request.method).toBe("POST");
    expect(request.headers.get("accept")).toBe("application/json");
    expect(request.headers.get("authorization")).toBe("Bearer tok-1");
    expect(request.headers.get("content-type")).toBe("application/json");
    expect(request.headers.has("idempotency-key")).toBe(false);
    expect(server.lastJsonBody()).toEqual({ reasonCode: "ADDR" });
  });

  it("reads base URL and token afresh for every call", async () => {
    const server = fakeServer();
    await server.api.get("/api/a");
    server.values.set(KEY_BASE, "http://127.0.0.1:8080");
    server.values.delete(KEY_TOKEN);
    await server.api.get("/api/b");
    expect(server.sent[1].url).toBe("http://127.0.0.1:8080/api/b");
    expect(server.sent[1].headers.has("authorization")).toBe(false);
  });

  it("lets the caller replace Accept and switch authentication off; GET has no body", async () => {
    const server = fakeServer();
    await server.api.get("/api/x", { headers: { Accept: "text/csv" }, auth: false });
    const [request] = server.sent;
    expect(request.headers.get("accept")).toBe("text/csv");
    expect(request.headers.has("authorization")).toBe(false);
    expect(request.headers.has("content-type")).toBe(false);
    expect(request.body).toBeUndefined();
  });

  it("passes a raw body unchanged and leaves its content type to the transport", async () => {
    const server = fakeServer();
    const form = new FormData();
    form.append("file", new Blob(["x"], { type: "image/jpeg" }), "a.jpg");
    await server.api.post("/api/upload", form, { rawBody: true });
    expect(server.sent[0].body).toBe(form);
    expect(server.sent[0].headers.has("content-type")).toBe(false);
  });

  it("sends a fresh v4 key per idempotent call and an explicit key trimmed", async () => {
    const server = fakeServer();
    await server.api.post("/api/a", {}, { idempotency: true });
    await server.api.post("/api/a", {}, { idempotency: true });
    await server.api.post("/api/a", {}, { idempotency: true, idempotencyKey: "  key-7 " });
    const keys = server.sent.map((r) => r.headers.get("idempotency-key"));
    expect(keys[0]).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(keys[1]).not.toBe(keys[0]);
    expect(keys[2]).toBe("key-7");
  });

  // null is no key in the type (leave the option out for none); an untyped caller's null is refused too.
  // @ts-expect-error null is not a key
  const untypedNull: string = null;
  it.each([[""], ["   "], [untypedNull]])("refuses the explicit key %j without sending anything", async (key) => {
    const server = fakeServer();
    await expect(server.api.post("/api/a", {}, { idempotencyKey: key })).rejects.toMatchObject({
      message: "Expliziter Idempotency-Key fehlt.",
      code: "IDEMPOTENCY_KEY_REQUIRED",
      status: 0,
    });
    expect(server.sent).toHaveLength(0);
  });
});

describe("raw bytes", () => {
  it("fetchBlob sends the token without Accept and returns the bytes with their content type", async () => {
    const server = fakeServer();
    server.reply(new Response(new Uint8Array([1, 2, 3]), { status: 200, headers: { "content-type": "image/png" } }));
    const blob = await server.api.fetchBlob("/api/tenant/issues/i1/attachments/a1");
    expect(blob.type).toBe("image/png");
    expect([...new Uint8Array(await blob.arrayBuffer())]).toEqual([1, 2, 3]);
    expect(server.sent[0].headers.get("authorization")).toBe("Bearer tok-1");
    expect(server.sent[0].headers.has("accept")).toBe(false);
  });

  it.each([
    ["JSON envelope whatever the content type", textResponse(404, '{"error":"DOC_MISSING: weg"}'), "DOC_MISSING: weg", "DOC_MISSING"],
    ["HTML page", textResponse(500, "<html>Fehler: x</html>", "text/html"), "Interner Serverfehler (HTTP 500)", undefined],
    ["401", jsonResponse(401, { error: "x" }), "Nicht autorisiert — bitte neu anmelden.", "UNAUTHORIZED"],
  ])("fetchBlob error: %s", async (_name, response, message, code) => {
    const server = fakeServer();
    server.reply(response);
    await expect(server.api.fetchBlob("/api/media/1")).rejects.toMatchObject({ message, code });
  });

  it("fetchBlob reports a transport failure as NETWORK", async () => {
    const server = fakeServer();
    server.reply(new Error("timeout"));
    await expect(server.api.fetchBlob("/api/media/1")).rejects.toMatchObject({
      message: "Netzwerkfehler: Zeitüberschreitung — der Server hat nicht rechtzeitig geantwortet",
      code: "NETWORK",
    });
  });

  it("delivery notes come back as Base64 of the PDF; includeShipped only when set", async () => {
    const server = fakeServer();
    const pdf = new TextEncoder().encode("%PDF-1.7 \u00ff");
    server.reply(new Response(pdf, { headers: { "content-type": "application/pdf" } }), new Response(pdf));
    const base64 = await server.api.deliveryNotePdf("w1", ["o1", "o2"]);
    expect(base64).toBe(Buffer.from(pdf).toString("base64"));
    expect(server.sent[0].headers.get("accept")).toBe("application/pdf");
    expect(server.sent[0].headers.get("authorization")).toBe("Bearer tok-1");
    expect(server.lastJsonBody()).toEqual({ warehouseId: "w1", orderIds: ["o1", "o2"] });
    await server.api.deliveryNotePdf("w1", ["o1"], { includeShipped: true });
    expect(server.lastJsonBody()).toEqual({ warehouseId: "w1", orderIds: ["o1"], includeShipped: true });
  });
});
