import { demoId } from "../ids.js";

export interface Tenant {
  id: string;
  name: string;
}

export const DEMO_TENANT_ID = demoId("tenant", 1);
export const SECOND_TENANT_ID = demoId("tenant", 2);

export function seedTenants(): Tenant[] {
  return [
    { id: DEMO_TENANT_ID, name: "Quarlon Demo GmbH" },
    { id: SECOND_TENANT_ID, name: "Nordlicht Versand GmbH" },
  ];
}
