// Shops are the sales connections of a tenant (Shopify stores, marketplaces, WooCommerce);
// every order belongs to one. `shop_type` is the marketplace type the station reads. The demo
// tenant sells for two organisations: its own shops and those of Gartenzauber.
import { demoId } from "../ids.js";
import { DEMO_ORGANIZATION_ID, GARDEN_ORGANIZATION_ID, SECOND_ORGANIZATION_ID } from "../session/organizations.js";
import { DEMO_TENANT_ID, SECOND_TENANT_ID } from "../session/tenants.js";

export interface Shop {
  id: string;
  tenant_id: string;
  organization_id: string;
  name: string;
  shop_type: string;
}

export const SHOP_IDS = {
  pfotenglueck: demoId("shop", 1),
  vitalwerk: demoId("shop", 2),
  kaufland: demoId("shop", 3),
  gartenzauber: demoId("shop", 4),
  otto: demoId("shop", 5),
  ebay: demoId("shop", 6),
  nordlicht: demoId("shop", 7),
  gruenwerk: demoId("shop", 8),
} as const;

export type ShopKey = keyof typeof SHOP_IDS;

export function seedShops(): Shop[] {
  const demo = (key: ShopKey, name: string, shop_type: string, organization_id = DEMO_ORGANIZATION_ID): Shop => ({
    id: SHOP_IDS[key],
    tenant_id: DEMO_TENANT_ID,
    organization_id,
    name,
    shop_type,
  });
  return [
    demo("pfotenglueck", "Pfotenglück", "shopify"),
    demo("vitalwerk", "Vitalwerk", "shopify"),
    demo("kaufland", "Kaufland Marktplatz", "kaufland"),
    demo("gartenzauber", "Gartenzauber", "woocommerce", GARDEN_ORGANIZATION_ID),
    demo("otto", "OTTO Market", "otto"),
    demo("ebay", "eBay Haushaltsprofi", "ebay"),
    demo("gruenwerk", "Grünwerk", "shopify", GARDEN_ORGANIZATION_ID),
    {
      id: SHOP_IDS.nordlicht,
      tenant_id: SECOND_TENANT_ID,
      organization_id: SECOND_ORGANIZATION_ID,
      name: "Nordlicht Shop",
      shop_type: "shopify",
    },
  ];
}
