import { describe, expect, test, vi } from "vitest";
import { ApiError } from "../../../../core/api/error.js";
import type { PickTaskRecord } from "../../carts/logic/cart-records.js";
import {
  canEmergencyRelease,
  cartAction,
  isEmergencyReleaseCandidate,
  resetCartToFree,
  resetStepsForStatus,
  taskHasPickedGoods,
} from "./cart-release-rules.js";

const task = (status: string, lines: unknown[]): PickTaskRecord => ({
  id: "t1",
  status,
  taskType: "wave_consolidation",
  waveId: "w1",
  metadata: {},
  completedAt: null,
  createdAt: null,
  lines,
});

const PICKED = { status: "picked", quantityPicked: 2 };
const SKIPPED = { status: "skipped", quantityPicked: 0 };

test.each([
  [{ role: "owner" }, true],
  [{ role: "admin" }, true],
  [{ role: "member" }, false],
  [{ role: "user" }, false],
  [{ role: "Admin " }, false],
  [{}, false],
  [null, false],
])("canEmergencyRelease with tenant %j → %s", (tenant, expected) => {
  expect(canEmergencyRelease({ tenant })).toBe(expected);
});

test.each([
  [[PICKED], true],
  [[{ status: "short", quantity_picked: 1 }], true],
  [[{ status: "picked", quantityPicked: "3" }], true],
  [[{ status: "picked", quantityPicked: 0 }], false],
  [[{ status: "skipped", quantityPicked: 4 }], false],
  [[{ status: "open", quantityPicked: 1 }], false],
  [[SKIPPED, { status: "short" }], false],
  [[null, "x"], false],
])("taskHasPickedGoods(%j) → %s", (lines, expected) => {
  expect(taskHasPickedGoods(task("cancelled", lines))).toBe(expected);
});

describe("which cart takes which way back to free", () => {
  test.each([
    ["a stuck cart of a cancelled wave with picked goods", "assigned", task("cancelled", [PICKED, SKIPPED]), true, "emergency"],
    ["the same for a packer", "assigned", task("cancelled", [PICKED]), false, "admin-required"],
    ["a cancelled wave whose lines were all skipped", "assigned", task("cancelled", [SKIPPED]), true, "release"],
    ["a wave still being picked", "assigned", task("picking", [PICKED]), true, "release"],
    ["a cart without a wave", "at_station", null, true, "release"],
    ["a free cart, whatever its old wave", "free", task("cancelled", [PICKED]), true, "none"],
  ])("%s", (_, status, bound, mayEmergency, expected) => {
    expect(cartAction({ operational_status: status }, bound, mayEmergency)).toBe(expected);
    expect(isEmergencyReleaseCandidate({ operational_status: status }, bound)).toBe(expected === "emergency" || expected === "admin-required");
  });
});

test.each([
  ["free", []],
  ["assigned", ["free"]],
  ["at_station", ["free"]],
  ["in_transit", ["at_station", "free"]],
  [null, ["at_station", "free"]],
  ["", ["at_station", "free"]],
  ["parked", ["at_station", "free"]],
])("resetStepsForStatus(%j) → %j", (status, steps) => {
  expect(resetStepsForStatus(status)).toEqual(steps);
});

describe("resetCartToFree", () => {
  const refused = (from: string, to: string) => new ApiError(`Ungültiger Statuswechsel ${from} → ${to}`, 409);

  test("a cart in transit goes to the station first; a refusal there is left to the last step", async () => {
    const setStatus = vi.fn(async (status: string) => {
      if (status === "at_station") throw refused("at_station", "at_station");
    });
    await resetCartToFree({ operational_status: "in_transit" }, setStatus);
    expect(setStatus.mock.calls).toEqual([["at_station"], ["free"]]);
  });

  test("the last step refused as free → free counts as done", async () => {
    await expect(resetCartToFree({ operational_status: "assigned" }, async () => Promise.reject(refused("free", "free")))).resolves.toBeUndefined();
  });

  test("any other refusal of the last step is raised", async () => {
    const error = refused("in_transit", "free");
    await expect(resetCartToFree({ operational_status: "at_station" }, async () => Promise.reject(error))).rejects.toBe(error);
  });

  test("a free cart is left alone", async () => {
    const setStatus = vi.fn(async () => undefined);
    await resetCartToFree({ operational_status: "free" }, setStatus);
    expect(setStatus).not.toHaveBeenCalled();
  });
});
