import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { pickVariantMatch } from "../../../ui/core/variants/logic/variant-match.js";
import type { VariantRecord } from "../../../ui/core/variants/logic/variant-record.js";
import { SET_PRODUCT_IDS } from "../../data/catalogue/catalogue.js";
import { demoId } from "../../data/ids.js";
import { SECOND_TENANT_ID } from "../../data/session/tenants.js";
import { DEMO_EMAILS } from "../../data/session/users.js";
import { startTestServer, type TestServer } from "../../test-support.js";

// Read-only routes: one server for the file.
let server: TestServer;
let token: string;
let secondTenant: string;

beforeAll(async () => {
  server = await startTestServer({ rateLimit: { maxStarts: 10_000 } });
  token = await server.signIn(DEMO_EMAILS.packer);
  secondTenant = await server.signIn(DEMO_EMAILS.admin);
  await server.call("/api/auth/switch-tenant", { token: secondTenant, body: { tenantId: SECOND_TENANT_ID } });
});
afterAll(() => server.stop());

async function variants(query: string, as = token) {
  const answer = await server.call(`/api/product-variants?${query}`, { token: as });
  expect(answer.status, JSON.stringify(answer.body)).toBe(200);
  return answer.body.data as { items: Array<VariantRecord & Record<string, any>>; pagination: Record<string, number> };
}

const skus = async (query: string, as = token) => (await variants(query, as)).items.map((item) => item.sku);

describe("GET /api/product-variants", () => {
  it.each([
    ["an alternative EAN (second barcode)", "4006381333900", ["MFT-10-BL"]],
    ["the primary EAN", "4260123450017", ["HF-10"]],
    ["part of a SKU, any case", "hh-", ["HH-L", "HH-M", "HH-S"]],
    ["part of the product title", "gartenhand", ["GH-M", "GH-S"]],
    ["a code that is part of two SKUs", "GH-", ["GH-M", "GH-S"]],
    ["nothing known", "4000000000000", []],
  ])("search by %s", async (_, code, expected) => {
    expect((await skus(`operational=true&search=${encodeURIComponent(code)}&perPage=5`)).sort()).toEqual(expected);
  });

  it("a scan of an alternative EAN is a broad hit that only the barcode rows prove", async () => {
    const { items } = await variants("operational=true&search=4260123450550&perPage=5");
    expect(items.map((item) => item.sku)).toEqual(["VD3-60"]);
    expect(pickVariantMatch(items, "4260123450550")).toBeNull();
    const rows = (await server.call(`/api/product-variants/${items[0].id}/barcodes`, { token })).body.data.barcodes;
    expect(rows).toEqual([
      { barcode: "4260123450055", is_primary: true, variant_id: items[0].id },
      { barcode: "4260123450550", is_primary: false, variant_id: items[0].id },
      { barcode: "04260123450055", is_primary: false, variant_id: items[0].id },
    ]);
    expect(pickVariantMatch(items, " vd3-60 ")?.id).toBe(items[0].id);
  });

  it("pages with consistent figures; an empty result has no pages", async () => {
    const seen: string[] = [];
    const first = await variants("operational=true&perPage=7&page=1");
    const total = first.pagination.totalItems;
    expect(first.pagination).toMatchObject({ page: 1, perPage: 7, totalPages: Math.ceil(total / 7) });
    for (let page = 1; page <= first.pagination.totalPages; page++) {
      const { items, pagination } = await variants(`operational=true&perPage=7&page=${page}`);
      expect(pagination).toMatchObject({ totalItems: total, totalPages: first.pagination.totalPages });
      seen.push(...items.map((item) => item.id));
    }
    expect(new Set(seen).size).toBe(total);
    expect((await variants("search=gibtesnicht&perPage=5")).pagination).toMatchObject({ page: 1, totalItems: 0, totalPages: 0 });
    expect((await server.call("/api/product-variants?perPage=101", { token })).status).toBe(400);
  });

  it("hides archived variants unless asked for historical records", async () => {
    expect(await skus("operational=true&search=kauknochen")).toEqual(["KS-03"]);
    expect(await skus("search=kauknochen")).toEqual(["KS-03"]);
    expect((await skus("operational=false&search=kauknochen")).sort()).toEqual(["KS-03", "KS-05"]);
  });

  it("exact filters: sku, barcode (also an alternative one), product and ids", async () => {
    expect(await skus("sku=gh-s")).toEqual(["GH-S"]);
    expect(await skus("barcode=04006381333931")).toEqual(["MFT-10-BL"]);
    expect(await skus(`product_id=${demoId("product", 17)}`)).toEqual(["HH-L", "HH-M", "HH-S"]);
    expect((await skus(`ids=${demoId("variant", 3)},${demoId("variant", 11)},unbekannt`)).sort()).toEqual(["KB-M", "TK-1L"]);
  });

  it("list items carry titles, measures and pictures the server hosts itself (with the token, per tenant); booking items are slim", async () => {
    const [item] = (await variants("sku=KB-M")).items;
    expect(item).toMatchObject({
      id: demoId("variant", 3),
      product_id: demoId("product", 3),
      barcode: "4260123450031",
      title: "M",
      product_title: "Katzenbett",
      grams: 1200,
      dimension_unit_code: "CMT",
      status: "ACTIVE",
    });
    expect(item.image_src).toBe(`/media/products/${demoId("product", 3)}.svg`);
    const load = (path: string, as?: string) => fetch(server.url + path, { headers: as ? { authorization: `Bearer ${as}` } : {} });
    const picture = await load(item.image_src, token);
    expect(picture.headers.get("content-type")).toMatch(/^image\/svg\+xml/);
    expect(await picture.text()).toContain("<title>Katzenbett</title>");
    expect((await load(item.image_src)).status).toBe(401);
    expect((await load(item.image_src, secondTenant)).status).toBe(404);
    expect((await load("/media/products/unbekannt.svg", token)).status).toBe(404);

    const [slim] = (await variants("sku=KB-M&context=booking")).items;
    expect(slim).not.toHaveProperty("image_src");
    expect(slim).toMatchObject({ id: item.id, sku: "KB-M", barcode: item.barcode });
  });

  it("the detail and barcode routes answer 404 for a variant the tenant does not have", async () => {
    const detail = (await server.call(`/api/product-variants/${demoId("variant", 9)}`, { token })).body;
    expect(detail.data).toMatchObject({ id: demoId("variant", 9), sku: "MFT-10-BL", product_title: "Mikrofasertücher 10er" });
    for (const path of [`/api/product-variants/${demoId("variant", 999)}`, `/api/product-variants/${demoId("variant", 9)}/barcodes`]) {
      const answer = await server.call(path, { token: path.endsWith("barcodes") ? secondTenant : token });
      expect(answer.status, path).toBe(404);
      expect(answer.body.code).toBe("VARIANT_NOT_FOUND");
    }
  });

  it("keeps tenants apart: the same SKU is another variant in the second tenant", async () => {
    const [own] = (await variants("search=TK-1L", secondTenant)).items;
    expect(own.id).toBe(demoId("variant", 502));
    expect(await skus("search=hundefutter", secondTenant)).toEqual([]);
  });
});

describe("GET /api/tenant/product-set-items", () => {
  const components = async (productId: string, as = token) =>
    (await server.call(`/api/tenant/product-set-items?productId=${productId}&perPage=100`, { token: as })).body.data.productSetItems;

  it("lists a set's components, pinned or open to any variant of the component product", async () => {
    const rows = await components(SET_PRODUCT_IDS.welpe);
    expect(rows).toEqual([
      expect.objectContaining({
        product_id: SET_PRODUCT_IDS.welpe,
        item_id: demoId("product", 2),
        item_variant_id: demoId("variant", 2),
        itemVariant: { id: demoId("variant", 2), title: "3er Pack", sku: "KS-03" },
        quantity: 2,
        item: { id: demoId("product", 2), title: "Kauknochen" },
      }),
      expect.objectContaining({ item_id: demoId("product", 4), quantity: 1 }),
      expect.objectContaining({
        item_id: demoId("product", 17),
        item_variant_id: null,
        itemVariant: null,
        item: { id: demoId("product", 17), title: "Hundehalsband Nylon" },
      }),
    ]);
  });

  it("a product that is no set, and another tenant's set, have no components", async () => {
    expect(await components(demoId("product", 1))).toEqual([]);
    expect(await components(SET_PRODUCT_IDS.garten, secondTenant)).toEqual([]);
  });

  it("the set variant is found by its own code and leads to its components", async () => {
    const [set] = (await variants("search=SET-GARTEN")).items;
    expect(set.product_id).toBe(SET_PRODUCT_IDS.garten);
    expect((await components(SET_PRODUCT_IDS.garten)).map((row: { quantity: number }) => row.quantity)).toEqual([1, 2, 1]);
  });
});
