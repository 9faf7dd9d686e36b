import { describe, expect, it } from "vitest";
import { tenantIdOf, tenantName, tenantRoleLabel } from "./tenant.js";

describe("tenant naming", () => {
  it.each([
    [{ id: "t-1", tenantId: "x" }, "t-1"],
    [{ id: "", tenantId: "t-2" }, "t-2"],
    [{ id: 5, tenantId: "t-3" }, "t-3"],
    [{ id: "" }, null],
    [null, null],
  ])("tenantIdOf(%j) is %s", (tenant, id) => {
    expect(tenantIdOf(tenant)).toBe(id);
  });

  it.each([
    [{ name: "Demo", tenantName: "x", id: "t" }, "Demo"],
    [{ tenantName: "Nord", id: "t" }, "Nord"],
    [{ id: "t-9" }, "t-9"],
    [null, "Mandant"],
  ])("tenantName(%j) is %s", (tenant, name) => {
    expect(tenantName(tenant)).toBe(name);
  });

  it.each([
    ["owner", "Inhaber"],
    ["admin", "Admin"],
    ["member", "Mitglied"],
    ["shop_user", "Shop-Nutzer"],
    ["Owner", "nicht belegt"],
    [undefined, "nicht belegt"],
  ])("role %s reads %s", (role, label) => {
    expect(tenantRoleLabel(role)).toBe(label);
  });
});
