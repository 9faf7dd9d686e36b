import { describe, expect, it } from "vitest";
import type { OrderRecord } from "./order-record.js";
import { loadShopMeta, orderMatchesActiveFilter, shopIdsForSelection, type ActiveFilters } from "./queue-scope.js";

const shopRow = (id: string, org: string, name = "") => ({ id, name, expand: { organization: { id: org, name: `Org ${org.toUpperCase()}` } } });
const page = (shops: unknown[], totalPages: unknown) => ({ success: true, data: { shops, pagination: { totalPages } } });

describe("loadShopMeta", () => {
  it("reads all pages, names shops and organisations, and drops shops without organisation or of other organisations", async () => {
    const pages = [
      page([shopRow("s1", "o1", "Pfotenglück"), { id: "s2", display_name: "Katzenwelt", organization_id: "o2" }, { id: "s3" }], 2),
      page([{ id: "s4abcdefgh", organization: { id: "o1" } }], 2),
    ];
    const all = await loadShopMeta(async (n) => pages[n - 1]);
    expect([...all]).toEqual([
      ["s1", { name: "Pfotenglück", orgId: "o1", orgName: "Org O1" }],
      ["s2", { name: "Katzenwelt", orgId: "o2", orgName: "Org o2" }],
      ["s4abcdefgh", { name: "s4abcdef", orgId: "o1", orgName: "Org o1" }],
    ]);
    expect([...(await loadShopMeta(async (n) => pages[n - 1], "o2")).keys()]).toEqual(["s2"]);
  });

  it.each([
    ["no shop list on page 1", [{ success: true, data: {} }], "Shop-Liste ist unvollständig."],
    [
      "a full page without page count",
      [
        page(
          Array.from({ length: 100 }, (_, i) => shopRow(`s${i}`, "o")),
          undefined,
        ),
      ],
      "Shop-Liste hat keine verlässliche Seitennavigation.",
    ],
    ["a later page with another page count", [page([shopRow("a", "o")], 3), page([shopRow("b", "o")], 2)], "Shop-Liste auf Seite 2 ist unvollständig."],
  ])("%s fails", async (_case, pages, message) => {
    await expect(loadShopMeta(async (n) => pages[n - 1])).rejects.toThrow(message);
  });

  it("a short page without page count is the only page", async () => {
    expect((await loadShopMeta(async () => page([shopRow("a", "o")], null))).size).toBe(1);
  });
});

const shops = new Map([
  ["s1", { name: "A", orgId: "o1", orgName: "O1" }],
  ["s2", { name: "B", orgId: "o2", orgName: "O2" }],
  ["s3", { name: "C", orgId: "o1", orgName: "O1" }],
]);

describe("shopIdsForSelection", () => {
  it.each([
    ["nothing chosen: no scope", [], [], null],
    ["chosen shops known to the metadata", ["s2", "unknown"], [], ["s2"]],
    ["shops of the chosen organisation", [], ["o1"], ["s1", "s3"]],
    ["a channel: every shop, within the organisation", ["channel:temu"], ["o2"], ["s2"]],
    ["a shop outside the chosen organisation: empty scope", ["s2"], ["o1"], []],
  ])("%s", (_case, chosenShops, organizations, ids) => {
    expect(shopIdsForSelection({ shops: chosenShops, organizations }, shops)).toEqual(ids);
  });
});

describe("orderMatchesActiveFilter", () => {
  const none: ActiveFilters = { shops: [], organizations: [], hidePartial: false, hideNoStock: false, cartOrderIds: null, articleFilter: false };
  const temuOrder: OrderRecord = { id: "t", shop_id: "s1", shop_type: "shopify", note_attributes: [{ name: "PARENT_ORDER_SN", value: "PO-1" }] };
  const plain: OrderRecord = { id: "p", shop_id: "s2", fulfillment_status: "PARTIALLY_SHIPPED" };
  const stranger: OrderRecord = { id: "x", shop_id: "s9" };
  const levels = new Map([["p", "none" as const]]);

  it.each([
    ["no filter", none, ["t", "p", "x"]],
    ["partly shipped hidden", { ...none, hidePartial: true }, ["t", "x"]],
    ["orders without stock hidden", { ...none, hideNoStock: true }, ["t", "x"]],
    ["a cart", { ...none, cartOrderIds: new Set(["x"]) }, ["x"]],
    ["a shop: unknown shops fail", { ...none, shops: ["s2"] }, ["p"]],
    ["a sales channel", { ...none, shops: ["channel:temu"] }, ["t"]],
    ["an organisation", { ...none, organizations: ["o1"] }, ["t"]],
    ["an article filter ignores shop and organisation", { ...none, organizations: ["o1"], articleFilter: true }, ["t", "p", "x"]],
  ])("%s", (_case, filters, ids) => {
    expect([temuOrder, plain, stranger].filter((order) => orderMatchesActiveFilter(order, filters, shops, levels)).map((order) => order.id)).toEqual(ids);
  });
});
