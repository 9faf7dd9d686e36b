// The station never decides on its own which tenant is active: it reads the server's answers and
// accepts only what they prove. Each parser below either returns the proven values or fails.
import type { TenantRole } from "../api/types.js";
import { isRecord } from "../records.js";
import { isTenantRole, type SessionUser, type Tenant } from "./tenant.js";

export const TENANT_SWITCH_RESPONSE_UNPROVEN = "TENANT_SWITCH_RESPONSE_UNPROVEN";
export const TENANT_CONTEXT_DRIFT = "TENANT_CONTEXT_DRIFT";

export const ME_TENANT_UNPROVEN_MESSAGE = "meTenant besitzt keinen autoritativen Session-/Tenant-Envelope.";
export const SWITCH_ENVELOPE_UNPROVEN_MESSAGE = "Mandantenwechsel besitzt keinen belegten Ziel-Tenant-Envelope.";
export const SWITCH_TENANT_MISMATCH_MESSAGE = "Mandantenwechsel lieferte nicht den bytegenau angeforderten Ziel-Tenant.";
export const TENANT_DRIFT_MESSAGE = "Der autoritative Session-Tenant stimmt nicht mehr mit dem gebundenen Modul-Tenant überein.";
export const SESSION_CONTEXT_UNPROVEN_MESSAGE = "meTenant lieferte keinen autoritativen Session-Kontext.";

export interface AuthoritativeTenant {
  tenantId: string;
  tenant: Tenant;
  user: SessionUser;
  data: Record<string, unknown>;
}

export interface ProvenTenantSwitch {
  tenantId: string;
  /** The answer's tenant with `role` set from the answer (null when it is none of the four roles). */
  tenant: Tenant;
  role: TenantRole | null;
  data: Record<string, unknown>;
}

/** What a failed proof names beside its message. */
export interface ProofDetails {
  expectedTenantId?: string;
  responseTenantId?: string;
  boundTenantId?: string;
  currentTenantId?: string;
  authoritativeTenant?: AuthoritativeTenant;
}

export class SessionProofError extends Error implements ProofDetails {
  readonly code: string | undefined;
  declare readonly expectedTenantId?: string;
  declare readonly responseTenantId?: string;
  declare readonly boundTenantId?: string;
  declare readonly currentTenantId?: string;
  declare readonly authoritativeTenant?: AuthoritativeTenant;

  constructor(message: string, code?: string, details: ProofDetails = {}) {
    super(message);
    this.name = "SessionProofError";
    this.code = code;
    Object.assign(this, details);
  }
}

/** The value as a text that is neither empty nor blank, else "{label} muss ein nichtleerer String sein.". */
export function requireNonBlank(value: unknown, label: string, code?: string): string {
  if (typeof value !== "string" || value.trim() === "") throw new SessionProofError(`${label} muss ein nichtleerer String sein.`, code);
  return value;
}

/** A `meTenant` answer that names the signed-in user and a current tenant with an id. */
export function parseAuthoritativeTenant(answer: unknown): AuthoritativeTenant {
  const data = isRecord(answer) && answer.success === true && isRecord(answer.data) ? answer.data : null;
  if (!data || !isRecord(data.user) || !isRecord(data.currentTenant) || typeof data.currentTenant.id !== "string") {
    throw new SessionProofError(ME_TENANT_UNPROVEN_MESSAGE);
  }
  const tenantId = requireNonBlank(data.currentTenant.id, "Autoritative Tenant-ID");
  return { tenantId, tenant: data.currentTenant, user: data.user, data };
}

/** A `switchTenant` answer that names exactly the requested tenant. */
export function parseTenantSwitchResponse(answer: unknown, expectedTenantId: unknown): ProvenTenantSwitch {
  const expected = requireNonBlank(expectedTenantId, "Angeforderte Tenant-ID", TENANT_SWITCH_RESPONSE_UNPROVEN);
  const data = isRecord(answer) && answer.success === true && isRecord(answer.data) ? answer.data : null;
  if (!data || !isRecord(data.tenant)) throw new SessionProofError(SWITCH_ENVELOPE_UNPROVEN_MESSAGE, TENANT_SWITCH_RESPONSE_UNPROVEN);
  const responseTenantId = requireNonBlank(data.tenant.id, "Tenant-ID der Switch-Antwort", TENANT_SWITCH_RESPONSE_UNPROVEN);
  if (responseTenantId !== expected) {
    throw new SessionProofError(SWITCH_TENANT_MISMATCH_MESSAGE, TENANT_SWITCH_RESPONSE_UNPROVEN, { expectedTenantId: expected, responseTenantId });
  }
  const role = isTenantRole(data.role) ? data.role : null;
  return { tenantId: expected, tenant: { ...data.tenant, role }, role, data };
}

/** Before a tenant-bound booking: the fresh `meTenant` answer must still name the tenant the view was mounted for. */
export function assertBoundMutationTenant(answer: unknown, boundTenantId: unknown): AuthoritativeTenant {
  const bound = requireNonBlank(boundTenantId, "Beim Modul-Mount gebundene Tenant-ID");
  const authoritative = parseAuthoritativeTenant(answer);
  if (authoritative.tenantId !== bound) {
    throw new SessionProofError(TENANT_DRIFT_MESSAGE, TENANT_CONTEXT_DRIFT, {
      boundTenantId: bound,
      currentTenantId: authoritative.tenantId,
      authoritativeTenant: authoritative,
    });
  }
  return authoritative;
}

export interface SessionContext {
  data: Record<string, unknown>;
  user: SessionUser;
  currentTenant: Tenant | null;
  availableTenants: Tenant[];
}

/** A `meTenant` answer read as far as it goes: user, current tenant (or none) and the tenants on offer. */
export function readMeTenant(answer: unknown): SessionContext {
  const data = isRecord(answer) && isRecord(answer.data) ? answer.data : {};
  return {
    data,
    user: isRecord(data.user) ? data.user : {},
    currentTenant: isRecord(data.currentTenant) ? data.currentTenant : null,
    availableTenants: Array.isArray(data.availableTenants) ? data.availableTenants.filter(isRecord) : [],
  };
}

/** A `meTenant` answer that at least proves the signed-in user (the current tenant may be none). */
export function parseSessionContext(answer: unknown): SessionContext {
  if (!isRecord(answer) || answer.success !== true || !isRecord(answer.data) || !isRecord(answer.data.user)) {
    throw new SessionProofError(SESSION_CONTEXT_UNPROVEN_MESSAGE);
  }
  return readMeTenant(answer);
}
