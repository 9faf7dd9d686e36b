// Demo users and their tenant memberships. Passwords and the second-factor secret
// come from the server's settings, never from this file.
import { demoId } from "../ids.js";
import { DEMO_TENANT_ID, SECOND_TENANT_ID } from "./tenants.js";

export const ROLES = ["owner", "admin", "member", "shop_user"] as const;
export type Role = (typeof ROLES)[number];

export interface User {
  id: string;
  email: string;
  name: string;
  password: string;
  /** Base32 TOTP secret when the user has a second factor. */
  totpSecret: string | null;
  /** The tenant a new session starts in; none lets the station ask. */
  lastTenantId: string | null;
}

export interface Membership {
  userId: string;
  tenantId: string;
  role: Role;
}

export interface UserSecrets {
  demoPassword: string;
  totpSecret: string;
}

export const DEMO_EMAILS = {
  packer: "packer@demo.quarlon.de",
  admin: "admin@demo.quarlon.de",
  lead: "leitung@demo.quarlon.de",
} as const;

export const PACKER_ID = demoId("user", 1);
export const ADMIN_ID = demoId("user", 2);
export const LEAD_ID = demoId("user", 3);

export function seedUsers(secrets: UserSecrets): { users: User[]; memberships: Membership[] } {
  const user = (id: string, email: string, name: string, extra: Partial<User> = {}): User => ({
    id,
    email,
    name,
    password: secrets.demoPassword,
    totpSecret: null,
    lastTenantId: null,
    ...extra,
  });
  return {
    users: [
      // Starts in the demo tenant right away.
      user(PACKER_ID, DEMO_EMAILS.packer, "Jonas Becker", { lastTenantId: DEMO_TENANT_ID }),
      // Member of two tenants without a current one: the station offers the choice.
      user(ADMIN_ID, DEMO_EMAILS.admin, "Sabine Hoffmann"),
      // One tenant, no current one (the station picks it), and a second factor.
      user(LEAD_ID, DEMO_EMAILS.lead, "Thomas Wagner", { totpSecret: secrets.totpSecret }),
    ],
    memberships: [
      { userId: PACKER_ID, tenantId: DEMO_TENANT_ID, role: "member" },
      { userId: ADMIN_ID, tenantId: DEMO_TENANT_ID, role: "admin" },
      { userId: ADMIN_ID, tenantId: SECOND_TENANT_ID, role: "owner" },
      { userId: LEAD_ID, tenantId: DEMO_TENANT_ID, role: "owner" },
    ],
  };
}

export function publicUser(user: User): { id: string; email: string; name: string; twoFactorEnabled: boolean } {
  return { id: user.id, email: user.email, name: user.name, twoFactorEnabled: user.totpSecret !== null };
}
