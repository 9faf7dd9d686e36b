import { describe, expect, test } from "vitest";
import { ApiError } from "../../../../core/api/error.js";
import { exceptionText, releaseSteps, runReleaseSteps, unpackedOrderNumbers } from "./cart-release.js";
import type { FachEntry } from "./fach-entries.js";

describe("release", () => {
  test.each([
    ["in_transit", ["at_station", "free"]],
    [null, ["at_station", "free"]],
    ["at_station", ["free"]],
    ["assigned", ["free"]],
    ["free", []],
  ])("from %s: %j", (status, steps) => {
    expect(releaseSteps(status)).toEqual(steps);
  });

  const noop = new ApiError("Ungültiger Statuswechsel at_station → at_station", 409);
  const alreadyFree = new ApiError("Ungültiger Statuswechsel free→free", 409);
  const illegal = new ApiError("Ungültiger Statuswechsel in_transit → free", 409);
  test.each([
    ["a refused intermediate step is left to the last", [noop, null], null],
    ["the last step finding the cart free already counts as done", [null, alreadyFree], null],
    ["any other refusal of the last step is raised", [null, illegal], illegal],
    ["a network failure of the last step is raised", [null, new ApiError("offline", 0)], "offline"],
  ])("%s", async (_name, failures, raised) => {
    const sent: string[] = [];
    const run = runReleaseSteps(["at_station", "free"], async (status) => {
      const failure = failures[sent.length];
      sent.push(status);
      if (failure) throw failure;
    });
    if (raised === null) await expect(run).resolves.toBeUndefined();
    else await expect(run).rejects.toThrow(raised instanceof Error ? raised.message : raised);
    expect(sent).toEqual(["at_station", "free"]);
  });
});

test("the exception names the unpacked orders by number, else by the start of the id", () => {
  const entry = (orderId: string | null, number: string | null, packed: boolean): FachEntry => ({
    compartment_code: "A",
    compartment_display_code: "A",
    order_id: orderId,
    order_number: number,
    order_label: null,
    items: [],
    packed,
  });
  const numbers = unpackedOrderNumbers([entry("o-1", "WC-1", false), entry("0123456789", null, false), entry("o-3", "WC-3", true), entry(null, null, false)]);
  expect(numbers).toEqual(["WC-1", "#01234567"]);
  expect(exceptionText(numbers)).toMatch(/^2 nicht gepackte Aufträge \(WC-1, #01234567\) bleiben UNSHIPPED — /);
  expect(exceptionText(["WC-1"])).toMatch(/^1 nicht gepackte Auftrag \(WC-1\)/);
});
