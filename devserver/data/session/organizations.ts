// Organisations are the owners of goods inside a tenant (a tenant may store for several).
import { demoId } from "../ids.js";
import { DEMO_TENANT_ID, SECOND_TENANT_ID } from "./tenants.js";

export interface Organization {
  id: string;
  tenant_id: string;
  name: string;
}

export const DEMO_ORGANIZATION_ID = demoId("organization", 1);
export const SECOND_ORGANIZATION_ID = demoId("organization", 2);
/** A client whose goods the demo tenant stores and ships beside its own. */
export const GARDEN_ORGANIZATION_ID = demoId("organization", 3);

export function seedOrganizations(): Organization[] {
  return [
    { id: DEMO_ORGANIZATION_ID, tenant_id: DEMO_TENANT_ID, name: "Quarlon Demo GmbH" },
    { id: SECOND_ORGANIZATION_ID, tenant_id: SECOND_TENANT_ID, name: "Nordlicht Versand GmbH" },
    { id: GARDEN_ORGANIZATION_ID, tenant_id: DEMO_TENANT_ID, name: "Gartenzauber Handels GmbH" },
  ];
}
