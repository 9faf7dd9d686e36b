import { describe, expect, it } from "vitest";
import { fakeServer, jsonResponse, textResponse } from "./api.fixture.js";
import { KEY_2FA, KEY_TOKEN } from "../storage/session-store.js";

describe("signIn", () => {
  it.each([
    ["token in the set-auth-token header", jsonResponse(200, { user: {} }, { "set-auth-token": "new-tok" }), "new-tok"],
    ["token in the body", jsonResponse(200, { token: "body-tok" }), "body-tok"],
    ["body token on a non-JSON content type", textResponse(200, '{"token":"t3"}'), "t3"],
  ])("stores the session token: %s", async (_name, response, token) => {
    const server = fakeServer({ [KEY_TOKEN]: "stale" });
    server.reply(response);
    await expect(server.api.signIn("a@b.de", "pw")).resolves.toEqual({ twoFactor: false });
    expect(server.values.get(KEY_TOKEN)).toBe(token);
    const [request] = server.sent;
    expect(request.url).toMatch(/\/api\/auth\/sign-in\/email$/);
    expect(request.headers.has("authorization")).toBe(false);
    expect(server.lastJsonBody()).toEqual({ email: "a@b.de", password: "pw" });
  });

  it("a two-factor header stores the two-factor token and no session token", async () => {
    const server = fakeServer({});
    server.reply(jsonResponse(200, { twoFactorRedirect: true }, { "x-two-factor-token": "2fa-tok", "set-auth-token": "x" }));
    await expect(server.api.signIn("a@b.de", "pw")).resolves.toEqual({ twoFactor: true });
    expect(server.values.get(KEY_2FA)).toBe("2fa-tok");
    expect(server.values.has(KEY_TOKEN)).toBe(false);
  });

  it("the body flag alone requires a second factor and stores no two-factor token", async () => {
    const server = fakeServer({});
    server.reply(jsonResponse(200, { twoFactorRedirect: true }));
    await expect(server.api.signIn("a@b.de", "pw")).resolves.toEqual({ twoFactor: true });
    expect([...server.values.keys()]).toEqual([]);
  });

  it.each([
    ["423", jsonResponse(423, { error: "LOCKED" }), "Konto gesperrt (zu viele Fehlversuche).", 423, "ACCOUNT_LOCKED"],
    ["429", textResponse(429, "slow down"), "Zu viele Versuche — bitte kurz warten.", 429, "RATE_LIMITED"],
    [
      "401 with envelope",
      jsonResponse(401, { message: "Invalid email or password", code: "INVALID_EMAIL_OR_PASSWORD" }),
      "Invalid email or password",
      401,
      "INVALID_EMAIL_OR_PASSWORD",
    ],
    ["error with empty body", textResponse(400, ""), "Anmeldung fehlgeschlagen.", 400, undefined],
    ["error with unparsable body", textResponse(500, "<html>"), "Anmeldung fehlgeschlagen.", 500, undefined],
    ["success without token", jsonResponse(200, { user: {} }), "Kein Auth-Token im Response (set-auth-token fehlt).", 200, "NO_TOKEN"],
    ["network failure", new Error("ECONNREFUSED"), "Netzwerkfehler: Server nicht erreichbar — die Verbindung wurde abgelehnt", 0, "NETWORK"],
  ])("fails: %s", async (_name, reply, message, status, code) => {
    const server = fakeServer({});
    server.reply(reply);
    await expect(server.api.signIn("a@b.de", "pw")).rejects.toMatchObject({ name: "ApiError", message, status, code });
    expect(server.values.has(KEY_TOKEN)).toBe(false);
  });

  it("fails with the credential store's message when the token cannot be stored", async () => {
    const server = fakeServer({});
    server.failingWrites.set(KEY_TOKEN, "Schlüsselbund gesperrt");
    server.reply(jsonResponse(200, {}, { "set-auth-token": "t" }));
    await expect(server.api.signIn("a@b.de", "pw")).rejects.toThrow("Schlüsselbund gesperrt");
  });
});

describe("verifyTotp", () => {
  it("sends the stored two-factor token, stores the session token and deletes the two-factor token", async () => {
    const server = fakeServer({ [KEY_2FA]: "2fa-tok" });
    server.reply(jsonResponse(200, { token: "session" }));
    await expect(server.api.verifyTotp("123456")).resolves.toEqual({ ok: true });
    expect(server.sent[0].headers.get("x-two-factor-token")).toBe("2fa-tok");
    expect(server.lastJsonBody()).toEqual({ code: "123456" });
    expect(server.values.get(KEY_TOKEN)).toBe("session");
    expect(server.values.has(KEY_2FA)).toBe(false);
  });

  it("takes the token from the set-auth-token header", async () => {
    const server = fakeServer({ [KEY_2FA]: "2fa-tok" });
    server.reply(jsonResponse(200, { token: "body" }, { "set-auth-token": "hdr" }));
    await server.api.verifyTotp("1");
    expect(server.values.get(KEY_TOKEN)).toBe("hdr");
  });

  it.each([
    ["JSON envelope", jsonResponse(401, { message: "Invalid code", code: "INVALID_CODE" }), "Invalid code", 401, "INVALID_CODE"],
    ["plain text", textResponse(400, "  Code abgelaufen \n"), "Code abgelaufen", 400, undefined],
    ["empty JSON object", jsonResponse(400, {}), "Code ungültig.", 400, undefined],
    ["empty body", textResponse(403, ""), "Code ungültig.", 403, undefined],
    ["success without token", jsonResponse(200, { success: true }), "2FA verifiziert, aber kein Token erhalten.", 0, "NO_TOKEN"],
  ])("fails: %s", async (_name, response, message, status, code) => {
    const server = fakeServer({ [KEY_2FA]: "2fa-tok" });
    server.reply(response);
    await expect(server.api.verifyTotp("000000")).rejects.toMatchObject({ message, status, code });
    expect(server.values.get(KEY_2FA)).toBe("2fa-tok");
    expect(server.values.has(KEY_TOKEN)).toBe(false);
  });
});

describe("signOut", () => {
  it("deletes both tokens only after the server answered", async () => {
    const server = fakeServer({ [KEY_TOKEN]: "t", [KEY_2FA]: "f" });
    server.reply(jsonResponse(200, { success: true }));
    await expect(server.api.signOut()).resolves.toEqual({ success: true });
    expect(server.sent[0].headers.get("authorization")).toBe("Bearer t");
    expect(server.lastJsonBody()).toEqual({});
    expect([...server.values.keys()]).toEqual([]);
  });

  it("keeps both tokens when the sign-out fails", async () => {
    const server = fakeServer({ [KEY_TOKEN]: "t", [KEY_2FA]: "f" });
    server.reply(jsonResponse(500, { error: "boom" }));
    await expect(server.api.signOut()).rejects.toMatchObject({ message: "boom" });
    expect(server.values.get(KEY_TOKEN)).toBe("t");
    expect(server.values.get(KEY_2FA)).toBe("f");
  });
});
