import { describe, expect, it } from "vitest";
import {
  assertBoundMutationTenant,
  parseAuthoritativeTenant,
  parseSessionContext,
  parseTenantSwitchResponse,
  SessionProofError,
  TENANT_CONTEXT_DRIFT,
  TENANT_SWITCH_RESPONSE_UNPROVEN,
} from "./proofs.js";

const USER = { email: "a@demo.de", name: "A" };
const meTenant = (currentTenant: unknown, extra: Record<string, unknown> = {}) => ({ success: true, data: { user: USER, currentTenant, ...extra } });

const ENVELOPE = "meTenant besitzt keinen autoritativen Session-/Tenant-Envelope.";
const BLANK_AUTHORITATIVE = "Autoritative Tenant-ID muss ein nichtleerer String sein.";

function failure(run: () => unknown): SessionProofError {
  try {
    run();
  } catch (error) {
    expect(error).toBeInstanceOf(SessionProofError);
    return error as SessionProofError;
  }
  throw new Error("expected the proof to fail");
}

describe("parseAuthoritativeTenant", () => {
  it("proves the current tenant and keeps the answer's parts", () => {
    const answer = meTenant({ id: "t-1", name: "Demo", role: "admin" });
    expect(parseAuthoritativeTenant(answer)).toEqual({
      tenantId: "t-1",
      tenant: { id: "t-1", name: "Demo", role: "admin" },
      user: USER,
      data: answer.data,
    });
  });

  it.each([
    ["no object", "ok", ENVELOPE],
    ["a list", [meTenant({ id: "t-1" })], ENVELOPE],
    ["success missing", { data: { user: USER, currentTenant: { id: "t-1" } } }, ENVELOPE],
    ["success as text", { success: "true", data: { user: USER, currentTenant: { id: "t-1" } } }, ENVELOPE],
    ["data missing", { success: true }, ENVELOPE],
    ["data a list", { success: true, data: [] }, ENVELOPE],
    ["user missing", { success: true, data: { currentTenant: { id: "t-1" } } }, ENVELOPE],
    ["no current tenant", meTenant(null), ENVELOPE],
    ["current tenant a list", meTenant([{ id: "t-1" }]), ENVELOPE],
    ["tenantId instead of id", meTenant({ tenantId: "t-1" }), ENVELOPE],
    ["numeric id", meTenant({ id: 7 }), ENVELOPE],
    ["empty id", meTenant({ id: "" }), BLANK_AUTHORITATIVE],
    ["blank id", meTenant({ id: "  \t" }), BLANK_AUTHORITATIVE],
  ])("fails for %s", (_case, answer, message) => {
    expect(failure(() => parseAuthoritativeTenant(answer)).message).toBe(message);
  });
});

describe("parseTenantSwitchResponse", () => {
  const answer = (tenant: unknown, role?: unknown) => ({ success: true, data: { tenant, role } });

  it("proves the requested tenant and sets the answer's role on it", () => {
    const result = parseTenantSwitchResponse(answer({ id: "t-2", name: "Nord", role: "member" }, "owner"), "t-2");
    expect(result).toMatchObject({ tenantId: "t-2", role: "owner", tenant: { id: "t-2", name: "Nord", role: "owner" } });
  });

  it.each([["superuser"], [undefined], [3]])("sets no role for the unknown role %s", (role) => {
    const result = parseTenantSwitchResponse(answer({ id: "t-2", role: "admin" }, role), "t-2");
    expect(result.role).toBeNull();
    expect(result.tenant.role).toBeNull();
  });

  it.each([
    ["blank requested id", answer({ id: "t-2" }), " ", "Angeforderte Tenant-ID muss ein nichtleerer String sein."],
    ["requested id not a text", answer({ id: "t-2" }), null, "Angeforderte Tenant-ID muss ein nichtleerer String sein."],
    ["success false", { success: false, data: { tenant: { id: "t-2" } } }, "t-2", "Mandantenwechsel besitzt keinen belegten Ziel-Tenant-Envelope."],
    ["no data", { success: true }, "t-2", "Mandantenwechsel besitzt keinen belegten Ziel-Tenant-Envelope."],
    ["no tenant", answer(undefined), "t-2", "Mandantenwechsel besitzt keinen belegten Ziel-Tenant-Envelope."],
    ["tenant a list", answer([{ id: "t-2" }]), "t-2", "Mandantenwechsel besitzt keinen belegten Ziel-Tenant-Envelope."],
    ["tenant without id", answer({ name: "Nord" }), "t-2", "Tenant-ID der Switch-Antwort muss ein nichtleerer String sein."],
    ["blank tenant id", answer({ id: " " }), "t-2", "Tenant-ID der Switch-Antwort muss ein nichtleerer String sein."],
  ])("fails for %s with TENANT_SWITCH_RESPONSE_UNPROVEN", (_case, reply, expected, message) => {
    const error = failure(() => parseTenantSwitchResponse(reply, expected));
    expect(error.message).toBe(message);
    expect(error.code).toBe(TENANT_SWITCH_RESPONSE_UNPROVEN);
  });

  it.each([
    ["another tenant", "t-3"],
    ["a different case", "T-2"],
    ["surrounding blanks", " t-2"],
  ])("refuses an answer naming %s and names both ids", (_case, responseId) => {
    const error = failure(() => parseTenantSwitchResponse(answer({ id: responseId }), "t-2"));
    expect(error.message).toBe("Mandantenwechsel lieferte nicht den bytegenau angeforderten Ziel-Tenant.");
    expect(error).toMatchObject({ code: TENANT_SWITCH_RESPONSE_UNPROVEN, expectedTenantId: "t-2", responseTenantId: responseId });
  });
});

describe("assertBoundMutationTenant", () => {
  it("passes while the server still names the bound tenant", () => {
    expect(assertBoundMutationTenant(meTenant({ id: "t-1" }), "t-1").tenantId).toBe("t-1");
  });

  it("reports drift with both ids and the authoritative tenant", () => {
    const error = failure(() => assertBoundMutationTenant(meTenant({ id: "t-2", name: "Nord" }), "t-1"));
    expect(error.message).toBe("Der autoritative Session-Tenant stimmt nicht mehr mit dem gebundenen Modul-Tenant überein.");
    expect(error).toMatchObject({ code: TENANT_CONTEXT_DRIFT, boundTenantId: "t-1", currentTenantId: "t-2" });
    expect(error.authoritativeTenant?.tenant).toEqual({ id: "t-2", name: "Nord" });
  });

  it.each([
    ["a blank bound id", meTenant({ id: "t-1" }), "", "Beim Modul-Mount gebundene Tenant-ID muss ein nichtleerer String sein."],
    ["an unproven answer", meTenant(null), "t-1", ENVELOPE],
  ])("fails for %s", (_case, answer, bound, message) => {
    expect(failure(() => assertBoundMutationTenant(answer, bound)).message).toBe(message);
  });
});

describe("parseSessionContext", () => {
  it("accepts a session without current tenant and keeps only tenant records on offer", () => {
    const context = parseSessionContext(meTenant(null, { availableTenants: [{ id: "t-1" }, "junk", null, { id: "t-2" }] }));
    expect(context.currentTenant).toBeNull();
    expect(context.availableTenants).toEqual([{ id: "t-1" }, { id: "t-2" }]);
  });

  it.each([[{ success: true, data: {} }], [{ success: false, data: { user: USER } }], [null]])("fails without a proven user: %j", (answer) => {
    expect(failure(() => parseSessionContext(answer)).message).toBe("meTenant lieferte keinen autoritativen Session-Kontext.");
  });
});
