// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from "vitest";
import { persistLabel, removePersistedLabel } from "../../../devices/labels/label-store.js";
import type { OrderRecord } from "../logic/order-record.js";
import { clearShippedSession, markOrderShipped } from "../logic/shipped-session.js";
import { findExistingOrderLabel, labelFromOrder } from "./order-label.js";

const PDF = "JVBERi0xLjQK";
const ZPL_TEXT = "^XA^FO20,20^FDÄrger^FS^XZ";
const ZPL_BASE64 = "XlhBXkZPMjAsMjBeRkTDhHJnZXJeRlNeWFo=";

const shippedOrder = (id: string, fulfillment: Record<string, unknown>) =>
  ({
    id,
    fulfillment_status: "SHIPPED",
    fulfillments: [{ tracking_number: "ORDER-T", created_at: "2027-03-01T08:00:00Z", ...fulfillment }],
  }) as unknown as OrderRecord;

afterEach(async () => {
  clearShippedSession();
  await removePersistedLabel("o-1");
});

describe("the label stored with the order", () => {
  it.each([
    ["ZPL text is handed on as Base64 of its UTF-8 bytes", ZPL_TEXT],
    ["Base64 ZPL stays as it is", ZPL_BASE64],
  ])("%s", async (_case, data) => {
    const label = await labelFromOrder(shippedOrder("o-1", { label_data: data, label_format: "zpl2" }));
    expect(label).toMatchObject({ zpl: ZPL_BASE64, labelBase64: null, format: "zpl", trackingNumber: "ORDER-T" });
  });

  it("an image that cannot be turned into a PDF page stays an image (the dialog can print it)", async () => {
    const label = await labelFromOrder(shippedOrder("o-1", { label_data: "iVBORw0KGgoBROKEN", label_format: "png" }));
    expect(label).toMatchObject({ labelBase64: "iVBORw0KGgoBROKEN", labelMime: "image/png" });
  });
});

describe("the label of a shipped order found again", () => {
  it("takes this session's label first, then the station's store, then the order", async () => {
    const order = shippedOrder("o-1", { label_data: PDF });
    expect(await findExistingOrderLabel(order)).toMatchObject({ labelBase64: PDF, trackingNumber: "ORDER-T" });
    await persistLabel("o-1", { trackingNumber: "STORE-T", zpl: ZPL_BASE64 });
    expect(await findExistingOrderLabel(order)).toMatchObject({ zpl: ZPL_BASE64, trackingNumber: "STORE-T" });
    markOrderShipped("o-1", { trackingNumber: "SESSION-T", labelBase64: PDF });
    expect(await findExistingOrderLabel(order)).toMatchObject({ labelBase64: PDF, trackingNumber: "SESSION-T" });
  });

  it("passes over a session entry without label; with no label anywhere it keeps the tracking number only", async () => {
    markOrderShipped("o-1", { trackingNumber: "SESSION-T" });
    expect(await findExistingOrderLabel(shippedOrder("o-1", { label_data: PDF }))).toMatchObject({ trackingNumber: "ORDER-T", labelBase64: PDF });
    expect(await findExistingOrderLabel(shippedOrder("o-1", { label_data: "" }))).toMatchObject({ trackingNumber: "SESSION-T", labelBase64: null, zpl: null });
  });
});
