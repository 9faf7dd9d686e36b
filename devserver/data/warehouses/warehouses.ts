// Warehouse records in the server's spelling: the station builds its label from
// shipper_name / contact_person / city and reads organization_id and is_active.
import { demoId } from "../ids.js";
import { DEMO_ORGANIZATION_ID, SECOND_ORGANIZATION_ID } from "../session/organizations.js";
import { DEMO_TENANT_ID, SECOND_TENANT_ID } from "../session/tenants.js";

export interface Warehouse {
  id: string;
  tenant_id: string;
  organization_id: string;
  name: string;
  code: string;
  shipper_name: string;
  contact_person: string;
  street: string;
  zip: string;
  city: string;
  country: string;
  phone: string;
  email: string;
  is_active: boolean;
}

export const HAMBURG_WAREHOUSE_ID = demoId("warehouse", 1);
export const LEIPZIG_WAREHOUSE_ID = demoId("warehouse", 2);
export const KIEL_WAREHOUSE_ID = demoId("warehouse", 3);

export function seedWarehouses(): Warehouse[] {
  return [
    {
      id: HAMBURG_WAREHOUSE_ID,
      tenant_id: DEMO_TENANT_ID,
      organization_id: DEMO_ORGANIZATION_ID,
      name: "Hauptlager Hamburg",
      code: "HH",
      shipper_name: "Hauptlager Hamburg",
      contact_person: "Lagerleitung Hamburg",
      street: "Am Lagerkai 12",
      zip: "20457",
      city: "Hamburg",
      country: "DE",
      phone: "+49 40 555 0100",
      email: "hamburg@demo.quarlon.de",
      is_active: true,
    },
    {
      id: LEIPZIG_WAREHOUSE_ID,
      tenant_id: DEMO_TENANT_ID,
      organization_id: DEMO_ORGANIZATION_ID,
      name: "Außenlager Leipzig",
      code: "LE",
      shipper_name: "Außenlager Leipzig",
      contact_person: "Lagerleitung Leipzig",
      street: "Logistikring 4",
      zip: "04435",
      city: "Leipzig",
      country: "DE",
      phone: "+49 341 555 0200",
      email: "leipzig@demo.quarlon.de",
      is_active: true,
    },
    {
      id: KIEL_WAREHOUSE_ID,
      tenant_id: SECOND_TENANT_ID,
      organization_id: SECOND_ORGANIZATION_ID,
      name: "Zentrallager Kiel",
      code: "KI",
      shipper_name: "Nordlicht Versand",
      contact_person: "Versand Kiel",
      street: "Hafenstraße 7",
      zip: "24103",
      city: "Kiel",
      country: "DE",
      phone: "+49 431 555 0300",
      email: "kiel@nordlicht.example",
      is_active: true,
    },
  ];
}

export function warehousesOfTenant(warehouses: readonly Warehouse[], tenantId: string): Warehouse[] {
  return warehouses.filter((w) => w.tenant_id === tenantId);
}
