// A tenant switch leaves nothing of the packing table's per-tenant state behind.
import { describe, expect, it } from "vitest";
import { resetTenantState, TENANT_BOUND_DEVICE_KEYS } from "../../../core/session/tenant-reset.js";
import { TENANT_PACK_KEYS } from "../logic/pack-navigation.js";
import { shippedSession } from "../logic/shipped-session.js";
import "./tenant-state.js";

describe("tenant reset of the packing table", () => {
  it("forgets the shipped orders and pack reasons, and removes every tenant-bound pack key from the device", () => {
    shippedSession.markOrderShipped("order-1");
    shippedSession.recordPackReason("order-2", "Karton beschädigt");
    resetTenantState();
    expect([shippedSession.isOrderShipped("order-1"), shippedSession.getPackReason("order-2")]).toEqual([false, null]);
    expect(TENANT_BOUND_DEVICE_KEYS).toEqual(expect.arrayContaining([...TENANT_PACK_KEYS]));
  });
});
