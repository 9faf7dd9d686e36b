import { afterAll, beforeAll, describe, expect, test, vi } from "vitest";
import type { OrderRecord } from "./order-record.js";
import { orderVersandBis, versandBisLevel } from "./ship-deadline.js";

const order = (fields: Partial<OrderRecord>): OrderRecord => ({ id: "o-1", ...fields });

describe("orderVersandBis", () => {
  beforeAll(() => vi.stubEnv("TZ", "Europe/Berlin"));
  afterAll(() => vi.unstubAllEnvs());

  test.each<[string, Partial<OrderRecord>, string | null]>([
    ["no deadline anywhere", { integration_meta: { otto: {} } }, null],
    ["the server's ship_by", { fulfillment: { ship_by: "2024-05-10T12:00:00Z" } }, "2024-05-10T12:00:00.000Z"],
    [
      "the earliest of all shipping deadlines",
      {
        fulfillment: { ship_by: "2024-05-12T12:00:00Z" },
        integration_meta: { shipping_deadline: "2024-05-11T08:00:00Z", kaufland: { shipping_deadline: "2024-05-10T16:00:00Z" } },
      },
      "2024-05-10T16:00:00.000Z",
    ],
    ["a WP-Lister latest ship date is local time", { integration_meta: { _wpla_latest_ship_date: "2024-05-10 14:00:00" } }, "2024-05-10T12:00:00.000Z"],
    [
      "a delivery date only without any shipping deadline",
      { integration_meta: { otto: { delivery_latest: "2024-05-14T18:00:00Z" }, delivery_latest: "2024-05-13T18:00:00Z" } },
      "2024-05-13T18:00:00.000Z",
    ],
    [
      "a shipping deadline beats an earlier delivery date",
      { fulfillment: { ship_by: "2024-05-12T12:00:00Z" }, integration_meta: { delivery_latest: "2024-05-11T18:00:00Z" } },
      "2024-05-12T12:00:00.000Z",
    ],
    [
      "unparsable dates are skipped",
      { fulfillment: { ship_by: "bald" }, integration_meta: { shipping_deadline: "2024-05-10T09:00:00Z" } },
      "2024-05-10T09:00:00.000Z",
    ],
  ])("%s", (_, fields, expected) => {
    expect(orderVersandBis(order(fields))?.toISOString() ?? null).toBe(expected);
  });
});

describe("versandBisLevel", () => {
  const now = new Date("2024-05-10T08:00:00Z");
  const hour = 3_600_000;

  test.each<[string, unknown, string | null]>([
    ["overdue by a second", now.getTime() - 1000, "over"],
    ["due right now", now.getTime(), "critical"],
    ["just under 6 h", now.getTime() + 6 * hour - 1, "critical"],
    ["exactly 6 h", now.getTime() + 6 * hour, "soon"],
    ["just under 24 h", "2024-05-11T07:59:59Z", "soon"],
    ["24 h", new Date("2024-05-11T08:00:00Z"), "ok"],
    ["no deadline", null, null],
    ["an unparsable deadline", "morgen", null],
  ])("%s", (_, deadline, expected) => {
    expect(versandBisLevel(deadline, now)).toBe(expected);
  });
});
