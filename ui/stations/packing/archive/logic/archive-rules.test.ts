import { describe, expect, test } from "vitest";
import type { OrderRecord } from "../../logic/order-record.js";
import { archiveCustomer, archiveOrderNumber, archiveOrders, drawnPageKey, orderTrackingNumbers } from "./archive-orders.js";
import { archivePage, pagerText } from "./archive-pages.js";
import { archiveStats, isManagerRole, visibleTiles } from "./archive-stats.js";
import { archiveQuery, freshArchiveViewState, isDefaultView } from "./archive-view-state.js";

// Noon of 10 May 2024 in the machine's own zone: "today" is that local day.
const NOW = new Date(2024, 4, 10, 12, 0).getTime();
const at = (hour: number, minute = 0, day = 10) => new Date(2024, 4, day, hour, minute).toISOString();
const order = (id: string, fields: Partial<OrderRecord> = {}): OrderRecord => ({ id, ...fields });
const shipped = (id: string, time: string, fields: Partial<OrderRecord> = {}) => order(id, { fulfillment_status: "SHIPPED", shipped_at: time, ...fields });

describe("tracking numbers of an order", () => {
  test.each<[string, unknown, string[]]>([
    ["none without shipments", undefined, []],
    [
      "every spelling, trimmed, blanks and repeats dropped, in order",
      [
        { tracking_number: " A1 ", trackingNumber: "B2", tracking: "A1" },
        { tracking_numbers: ["", "C3", "B2"], trackingNumbers: ["D4"] },
      ],
      ["A1", "B2", "C3", "D4"],
    ],
    ["shipments as JSON text (the list shape)", JSON.stringify([{ tracking_number: "X9", tracking_numbers: '["Y8"]' }]), ["X9", "Y8"]],
    ["unreadable text gives none", "[{", []],
  ])("%s", (_, fulfillments, expected) => {
    expect(orderTrackingNumbers(order("o", { fulfillments: fulfillments as never }))).toEqual(expected);
  });
});

describe("visible orders", () => {
  test("today's shipments only, newest first; yesterday's order changed today is fetched but not shown", () => {
    const rows = [
      shipped("early", at(8)),
      shipped("yesterday-noted", at(18, 0, 9), { updated_at: at(9) }),
      order("partial", { fulfillment_status: "PARTIALLY_SHIPPED", fulfillments: JSON.stringify([{ shipped_at: at(11) }]) as never }),
      order("open", { fulfillment_status: "UNSHIPPED", updated_at: at(11, 30) }),
      shipped("early", at(8)),
      shipped("late", at(11, 45)),
      "not an order",
    ];
    expect(archiveOrders(rows, NOW).map((row) => row.id)).toEqual(["late", "partial", "early"]);
  });

  test.each<[string, Partial<OrderRecord>, string, string]>([
    [
      "number, customer name",
      { order_number: "#1041", shop_order_id: "55", customer: { first_name: "Jana", last_name: "Müller", email: "j@x.de" } },
      "#1041",
      "Jana Müller",
    ],
    ["channel number, customer e-mail", { shop_order_id: "KL-1", customer: { email: "k@x.de" }, email: "o@x.de" }, "KL-1", "k@x.de"],
    ["id's start, order e-mail", { email: "o@x.de" }, "12345678", "o@x.de"],
    ["nothing known", {}, "12345678", "—"],
  ])("row texts: %s", (_, fields, number, customer) => {
    const record = order("12345678-aaaa", fields);
    expect([archiveOrderNumber(record), archiveCustomer(record)]).toEqual([number, customer]);
  });
});

describe("statistics tiles", () => {
  test("counts over all visible orders", () => {
    const orders = [
      shipped("a", at(8), { fulfillments: [{ tracking_number: "T1" }] }),
      shipped("b", at(9)),
      order("c", { fulfillment_status: "partially_shipped", fulfillments: [{ tracking_numbers: ["T2"] }] }),
    ];
    expect(archiveStats(orders)).toEqual([
      { name: "Heute versendet", value: 3 },
      { name: "Vollständig", value: 2 },
      { name: "Teilweise", value: 1 },
      { name: "Mit Tracking", value: 2 },
    ]);
  });

  const tiles = ["Heute versendet", "Umsatz heute", "Ø Bestellwert", "Average basket", "Order Value", "Durchschnitt", "Revenue", "Mit Tracking"].map(
    (name, value) => ({ name, value }),
  );
  test.each<[string, unknown, string[]]>([
    ["owner: the first four, money included", "owner", ["Heute versendet", "Umsatz heute", "Ø Bestellwert", "Average basket"]],
    ["admin, spelled loosely", " Admin ", ["Heute versendet", "Umsatz heute", "Ø Bestellwert", "Average basket"]],
    ["packer (member): no financial names", "member", ["Heute versendet", "Mit Tracking"]],
    ["role 'user'", "user", ["Heute versendet", "Mit Tracking"]],
    ["no role at all", undefined, ["Heute versendet", "Mit Tracking"]],
  ])("%s", (_, role, expected) => {
    expect(visibleTiles(tiles, role).map((tile) => tile.name)).toEqual(expected);
    expect(isManagerRole(role)).toBe(expected.length === 4);
  });
});

describe("client pages of 25", () => {
  const items = Array.from({ length: 60 }, (_, i) => i);
  test.each<[string, number[], number, number, number[], string, boolean, boolean]>([
    ["60 orders, first page", items, 1, 1, [0, 24], "Seite 1 / 3 · 60 gesamt", false, true],
    ["60 orders, the third page holds 10", items, 3, 3, [50, 59], "Seite 3 / 3 · 60 gesamt", true, false],
    ["a page beyond the end becomes the last", items, 7, 3, [50, 59], "Seite 3 / 3 · 60 gesamt", true, false],
    ["no orders: one empty page", [], 2, 1, [], "Seite 1 / 1 · 0 gesamt", false, false],
  ])("%s", (_, list, asked, page, [first, last], text, hasPrevious, hasNext) => {
    const result = archivePage(list, asked);
    expect(result.pagination.page).toBe(page);
    expect(result.rows.length === 0 ? [] : [result.rows[0], result.rows.at(-1)]).toEqual(first === undefined ? [] : [first, last]);
    expect(pagerText(result.pagination)).toBe(text);
    expect([result.pagination.hasPrevious, result.pagination.hasNext]).toEqual([hasPrevious, hasNext]);
  });
});

test("a silent reload redraws only when an order, its shipping state or its status changed on the page", () => {
  const page = [shipped("a", at(8), { status: "COMPLETED" }), order("b", { fulfillment_status: "PARTIALLY_SHIPPED", status: "PENDING" })];
  const key = drawnPageKey(page);
  expect(drawnPageKey(page.map((row) => ({ ...row, updated_at: at(11), note: "neu" })))).toBe(key);
  expect(drawnPageKey([page[0], { ...page[1], fulfillment_status: "SHIPPED" }])).not.toBe(key);
  expect(drawnPageKey([page[0], { ...page[1], status: "COMPLETED" }])).not.toBe(key);
  expect(drawnPageKey([page[1], page[0]])).not.toBe(key);
});

describe("the list query", () => {
  test("all of today's shipments, newest first, from local midnight", () => {
    const query = archiveQuery(freshArchiveViewState(), 2, NOW);
    expect(query).toMatchObject({ page: "2", perPage: "100", fulfillmentStatus: "SHIPPED,PARTIALLY_SHIPPED", sortDir: "desc" });
    expect(query.updatedSince).toBe(new Date(2024, 4, 10).toISOString());
    expect([query.search, query.variantId, query.sku]).toEqual([undefined, undefined, undefined]);
  });

  test("a chosen status, search and article go along; only page 1 unfiltered is the default view", () => {
    const state = {
      page: 1,
      search: "müller",
      status: "PARTIALLY_SHIPPED" as const,
      article: { code: "4006381333979", variantId: "v-1", sku: "SPS-6", label: "Schwämme" },
    };
    expect(archiveQuery(state, 1, NOW)).toMatchObject({ fulfillmentStatus: "PARTIALLY_SHIPPED", search: "müller", variantId: "v-1", sku: "SPS-6" });
    expect(isDefaultView(freshArchiveViewState())).toBe(true);
    for (const change of [{ page: 2 }, { search: "x" }, { status: "SHIPPED" as const }, { article: state.article }]) {
      expect(isDefaultView({ ...freshArchiveViewState(), ...change })).toBe(false);
    }
  });
});
