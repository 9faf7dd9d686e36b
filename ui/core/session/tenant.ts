// The tenant (Mandant) as the server sends it, and how the station names it and its role.
import { TENANT_ROLES, type TenantRole } from "../api/types.js";
import { isRecord } from "../records.js";

/** A tenant record: `id` or `tenantId`, `name` or `tenantName`, `role`; other fields as the server has them. */
export type Tenant = Record<string, unknown>;

/** The signed-in user as the server returned it (`email`, `name`, …). */
export type SessionUser = Record<string, unknown>;

const ROLE_LABELS: Record<TenantRole, string> = { owner: "Inhaber", admin: "Admin", member: "Mitglied", shop_user: "Shop-Nutzer" };

function nonEmptyText(value: unknown): string | null {
  return typeof value === "string" && value !== "" ? value : null;
}

export function isTenantRole(role: unknown): role is TenantRole {
  return typeof role === "string" && (TENANT_ROLES as readonly string[]).includes(role);
}

/** The tenant's id: `id`, else `tenantId`, counted only as a non-empty text. */
export function tenantIdOf(tenant: unknown): string | null {
  if (!isRecord(tenant)) return null;
  return nonEmptyText(tenant.id) ?? nonEmptyText(tenant.tenantId);
}

/** `name`, else `tenantName`, else the id, else "Mandant". */
export function tenantName(tenant: unknown): string {
  const record = isRecord(tenant) ? tenant : {};
  return nonEmptyText(record.name) ?? nonEmptyText(record.tenantName) ?? tenantIdOf(tenant) ?? "Mandant";
}

export function tenantRoleLabel(role: unknown): string {
  return isTenantRole(role) ? ROLE_LABELS[role] : "nicht belegt";
}
