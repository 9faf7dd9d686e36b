import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { demoId } from "../../data/ids.js";
import { SHOP_IDS } from "../../data/orders/shops.js";
import { DEMO_EMAILS } from "../../data/session/users.js";
import { startTestServer, type TestServer } from "../../test-support.js";

let server: TestServer;
let token: string;

beforeAll(async () => {
  server = await startTestServer({ crowdOrders: 0 });
  token = await server.signIn(DEMO_EMAILS.packer);
});
afterAll(() => server.stop());

describe("product handling", () => {
  const product = (n: number) => demoId("product", n);
  const variant = (n: number) => demoId("variant", n);
  const handling = (productId: string, query: string) => server.call(`/api/products/${productId}/handling?${query}`, { token });

  it("answers one projection for product, variant and shop, and an empty one for an article without handling", async () => {
    const withShop = await handling(product(11), `variantId=${variant(11)}&shopId=${SHOP_IDS.pfotenglueck}`);
    expect(withShop.body.data.projections).toEqual([
      {
        productId: product(11),
        variantId: variant(11),
        shopId: SHOP_IDS.pfotenglueck,
        version: expect.any(String),
        pack: { instruction: "In Luftpolster wickeln, Deckel nach oben.", packagingClass: "ZERBRECHLICH", inserts: [{ key: "PFLEGEHINWEIS" }] },
        shipping: { shippingClass: null },
      },
    ]);
    const plain = await handling(product(4), `variantId=${variant(4)}`);
    expect(plain.body.data.projections).toEqual([
      { productId: product(4), variantId: variant(4), shopId: null, version: expect.any(String), pack: { inserts: [] }, shipping: { shippingClass: null } },
    ]);
  });

  it.each([
    ["no variant", `${product(1)}`, "", 400],
    ["a variant of another product", `${product(1)}`, `variantId=${variant(4)}`, 404],
    ["a shop of another tenant", `${product(1)}`, `variantId=${variant(1)}&shopId=${SHOP_IDS.nordlicht}`, 404],
    ["an unknown product", demoId("product", 999), `variantId=${variant(1)}`, 404],
  ])("refuses %s", async (_name, productId, query, status) => {
    expect((await handling(productId, query)).status).toBe(status);
  });
});
