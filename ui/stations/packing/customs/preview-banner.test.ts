// @vitest-environment happy-dom
import { beforeEach, describe, expect, it } from "vitest";
import { createLifetime } from "../../../core/kit/lifetime.js";
import type { PackContext } from "../carriers/logic/carrier-types.js";
import type { OrderRecord } from "../logic/order-record.js";
import { ok, refused, routedApi } from "./customs-api.fixture.js";
import { customsPreviewBanner } from "./preview-banner.js";

const ORDER = { id: "o-1", shipping_address: { country_code: "CH" } } as unknown as OrderRecord;
const PREVIEW = "POST /api/orders/o-1/customs-export/preview";

let carrier: string;
let service: string | null;

const context = (): PackContext => ({
  orderId: "o-1",
  order: ORDER,
  credential: { id: `cred-${carrier}`, carrierCode: carrier, title: carrier },
  weightG: 800,
  service,
  produktcode: "0",
  warehouseId: "wh-1",
});

function mount(server: ReturnType<typeof routedApi>, order = ORDER) {
  const banner = customsPreviewBanner(
    createLifetime(),
    { packContext: () => ({ ...context(), order }), carrierCode: () => carrier, readOnly: false, hasLabel: () => false },
    { api: server.api, server: { api: server.api, warehouses: async () => [] } },
  );
  document.body.replaceChildren(banner.element);
  return banner;
}

const settle = async () => {
  for (let i = 0; i < 10; i++) await new Promise((resolve) => setTimeout(resolve, 0));
};
const lines = () => [...document.querySelectorAll(".customs-preview-line")].map((line) => line.textContent);
const press = async () => {
  document.querySelector<HTMLButtonElement>(".customs-preview-button")!.click();
  await settle();
};

beforeEach(() => {
  carrier = "pakajo";
  service = "7";
});

describe("the customs preview in the carrier card", () => {
  it("a rejected preview shows its findings; a carrier change hides and clears it", async () => {
    const server = routedApi({
      [PREVIEW]: () =>
        refused(422, "Zoll-Preflight gestoppt.", "CUSTOMS_PREFLIGHT_FAILED", {
          ok: false,
          issues: [{ sku: "OM3-90", message: "Kein Tarifcode für CH", fix: "Nachtragen" }],
        }),
    });
    const banner = mount(server);
    expect(banner.element.hidden).toBe(false);
    await press();
    expect(server.sent[0].body).toMatchObject({ carrier_code: "pakajo", shipping_product_id: 7, weight_kg: 0.8, warehouse_id: "wh-1" });
    expect(server.sent[0].key).toBeNull();
    expect(lines()).toEqual(["OM3-90: Kein Tarifcode für CH — Nachtragen"]);

    carrier = "dhl";
    banner.update();
    expect(banner.element.hidden).toBe(true);
    carrier = "pakajo";
    banner.update();
    expect(banner.element.hidden).toBe(false);
    expect(lines()).toEqual([]);
  });

  it("without a tariff it says so and sends nothing", async () => {
    service = null;
    const server = routedApi({});
    mount(server);
    await press();
    expect(lines()).toEqual(["Erst einen Tarif wählen — die Zoll-Vorschau braucht ihn."]);
    expect(server.sent).toEqual([]);
  });

  it.each([
    ["a passing preview", () => ok({ customs: { ok: true, issues: [] } }), ["Zolldaten vollständig — das Label kann erstellt werden."], "ok"],
    ["another failure", () => refused(502, "Pakajo antwortet nicht"), ["Vorschau fehlgeschlagen: Pakajo antwortet nicht"], "warn"],
  ])("%s", async (_name, answer, expected, tone) => {
    mount(routedApi({ [PREVIEW]: answer }));
    await press();
    expect(lines()).toEqual(expected);
    expect(document.querySelector<HTMLElement>(".customs-preview-banner")?.dataset.tone).toBe(tone);
  });

  it("is not offered for a parcel inside the EU", () => {
    const banner = mount(routedApi({}), { ...ORDER, shipping_address: { country_code: "AT" } } as unknown as OrderRecord);
    expect(banner.element.hidden).toBe(true);
  });
});
