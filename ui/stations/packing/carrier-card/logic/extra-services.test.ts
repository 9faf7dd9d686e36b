import { describe, expect, it } from "vitest";
import { resolveExtraServiceDefaults } from "./extra-services.js";

const GLS_SERVICES = [
  { code: "FlexDelivery", name: "FlexDelivery", isDefault: true },
  { code: "Guaranteed24", name: "Guaranteed24", isDefault: false },
];

describe("resolveExtraServiceDefaults", () => {
  it.each([
    ["first time for the adapter: its defaults", { selected: [], initializedFor: null }, "gls", GLS_SERVICES, ["FlexDelivery"]],
    ["already initialised: an empty hand choice stays empty", { selected: [], initializedFor: "gls" }, "gls", GLS_SERVICES, []],
    ["already initialised: the hand choice stays", { selected: ["Guaranteed24"], initializedFor: "gls" }, "gls", GLS_SERVICES, ["Guaranteed24"]],
    ["another adapter: its defaults replace the selection", { selected: ["Guaranteed24"], initializedFor: "other" }, "gls", GLS_SERVICES, ["FlexDelivery"]],
    ["an adapter without defaults keeps the selection", { selected: ["X"], initializedFor: "gls" }, "jumingo", [], ["X"]],
  ] as const)("%s", (_case, state, code, services, selected) => {
    expect(resolveExtraServiceDefaults(state, code, services)).toEqual({ selected, initializedFor: code });
  });
});
