// Pack overrides: an order closed at the packing table despite open points, with the points, the
// reason and the packer. They belong to the demo data they were recorded in, so a reset starts
// them over without a field of their own in the shared seed.
import type { DemoData } from "../seed.js";

export interface OverridePoint {
  code: string;
  label: string;
  customs?: true;
}

export interface PackOverride {
  id: string;
  tenantId: string;
  orderId: string;
  points: OverridePoint[];
  reason: string;
  note: string | null;
  userId: string;
  createdAt: string;
}

const OVERRIDES = new WeakMap<DemoData, PackOverride[]>();

export function packOverridesOf(data: DemoData): PackOverride[] {
  let list = OVERRIDES.get(data);
  if (!list) {
    list = [];
    OVERRIDES.set(data, list);
  }
  return list;
}
