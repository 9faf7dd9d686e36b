// Sign-in, second factor, sign-out and tenancy: the calls the session handling is built on.
import type { ApiClient, CallOptions } from "./client.js";
import { isJsonResponse, readJsonQuietly, readTextQuietly } from "./client.js";
import { isRecord } from "../records.js";
import { ApiError, errorFromEnvelope } from "./error.js";
import type { Envelope, MeTenantData, SwitchTenantData } from "./types.js";

const JSON_HEADERS = { Accept: "application/json", "Content-Type": "application/json" };

/** The session token comes in the `set-auth-token` header, or as `token` in the body. */
function sessionToken(response: Response, body: Record<string, unknown>): string | null {
  const header = response.headers.get("set-auth-token");
  if (header) return header;
  return typeof body.token === "string" && body.token !== "" ? body.token : null;
}

export const sessionCalls = {
  /** Stores the session token, or the two-factor token when a second factor is required. */
  async signIn(this: ApiClient, email: string, password: string): Promise<{ twoFactor: boolean }> {
    const response = await this._send("/api/auth/sign-in/email", {
      method: "POST",
      headers: JSON_HEADERS,
      body: JSON.stringify({ email, password }),
    });
    const { status } = response;
    if (status === 423) throw new ApiError("Konto gesperrt (zu viele Fehlversuche).", 423, "ACCOUNT_LOCKED");
    if (status === 429) throw new ApiError("Zu viele Versuche — bitte kurz warten.", 429, "RATE_LIMITED");

    const twoFactorToken = response.headers.get("x-two-factor-token");
    const parsed = await readJsonQuietly(response);
    const body = isRecord(parsed) ? parsed : {};
    if (!response.ok) {
      const isEmpty = Object.keys(body).length === 0;
      throw errorFromEnvelope(isEmpty ? { message: "Anmeldung fehlgeschlagen." } : body, status);
    }
    if (twoFactorToken !== null || body.twoFactorRedirect === true) {
      if (twoFactorToken) await this.store.setTwoFactor(twoFactorToken);
      return { twoFactor: true };
    }
    const token = sessionToken(response, body);
    if (!token) throw new ApiError("Kein Auth-Token im Response (set-auth-token fehlt).", status, "NO_TOKEN");
    await this.store.setToken(token);
    return { twoFactor: false };
  },

  /** Completes a sign-in that waits for its second factor. */
  async verifyTotp(this: ApiClient, code: string): Promise<{ ok: true }> {
    const headers = new Headers(JSON_HEADERS);
    const twoFactorToken = await this.store.getTwoFactor();
    if (twoFactorToken) headers.set("x-two-factor-token", twoFactorToken);
    const response = await this._send("/api/auth/two-factor/verify-totp", {
      method: "POST",
      headers,
      body: JSON.stringify({ code }),
    });
    const json = isJsonResponse(response);
    const body = json ? await readJsonQuietly(response) : await readTextQuietly(response);
    if (!response.ok) {
      const usableJson = json && body !== undefined && !(isRecord(body) && Object.keys(body).length === 0);
      const text = typeof body === "string" ? body.trim() : "";
      throw errorFromEnvelope(usableJson ? body : { message: text || "Code ungültig." }, response.status);
    }
    const token = sessionToken(response, json && isRecord(body) ? body : {});
    if (!token) throw new ApiError("2FA verifiziert, aber kein Token erhalten.", 0, "NO_TOKEN");
    await this.store.setToken(token);
    await this.store.clearTwoFactor();
    return { ok: true };
  },

  /** The tokens are deleted only after the server revoked the session; a failure leaves them for reconciliation. */
  async signOut(this: ApiClient): Promise<unknown> {
    const answer = await this.post<unknown>("/api/auth/sign-out", {});
    await this.store.clearSession();
    return answer;
  },

  meTenant(this: ApiClient, opts?: CallOptions) {
    return this.get<Envelope<MeTenantData>>("/api/auth/me-tenant", opts);
  },

  switchTenant(this: ApiClient, tenantId: string, opts?: CallOptions) {
    return this.post<Envelope<SwitchTenantData>>("/api/auth/switch-tenant", { tenantId }, opts);
  },
};

export type SessionCalls = typeof sessionCalls;
