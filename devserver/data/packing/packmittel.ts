// The tenant's packing material catalogue on the server. The server keeps the identity, the name,
// the inner dimensions and whether it is a bag; it drops every other field the stations send.
import type { DemoData } from "../seed.js";
import { DEMO_TENANT_ID, SECOND_TENANT_ID } from "../session/tenants.js";

export interface PackmittelRow {
  external_id: string;
  name: string;
  length_mm: number;
  width_mm: number;
  height_mm: number;
  is_envelope: boolean;
}

function seedCatalogues(): Map<string, PackmittelRow[]> {
  return new Map([
    [
      DEMO_TENANT_ID,
      [
        { external_id: "karton-s", name: "Karton S", length_mm: 200, width_mm: 150, height_mm: 100, is_envelope: false },
        { external_id: "karton-m", name: "Karton M", length_mm: 300, width_mm: 200, height_mm: 150, is_envelope: false },
        { external_id: "karton-xl", name: "Karton XL", length_mm: 600, width_mm: 400, height_mm: 400, is_envelope: false },
        { external_id: "polybeutel", name: "Polybeutel", length_mm: 350, width_mm: 250, height_mm: 30, is_envelope: true },
        { external_id: "luftpolster-c4", name: "Luftpolstertasche C4", length_mm: 324, width_mm: 229, height_mm: 20, is_envelope: true },
      ],
    ],
    [SECOND_TENANT_ID, [{ external_id: "kiste-40", name: "Versandkiste 40", length_mm: 400, width_mm: 300, height_mm: 300, is_envelope: false }]],
  ]);
}

// A reset builds new demo data; the catalogues belong to the data they were seeded with, so they
// start over with it without a field of their own in the shared seed.
const CATALOGUES = new WeakMap<DemoData, Map<string, PackmittelRow[]>>();

function cataloguesOf(data: DemoData): Map<string, PackmittelRow[]> {
  let catalogues = CATALOGUES.get(data);
  if (!catalogues) {
    catalogues = seedCatalogues();
    CATALOGUES.set(data, catalogues);
  }
  return catalogues;
}

export function packmittelOf(data: DemoData, tenantId: string): PackmittelRow[] {
  return cataloguesOf(data).get(tenantId) ?? [];
}

export function replacePackmittel(data: DemoData, tenantId: string, rows: PackmittelRow[]): void {
  cataloguesOf(data).set(tenantId, rows);
}
