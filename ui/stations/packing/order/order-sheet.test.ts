// @vitest-environment happy-dom
// The order sheet: the address problems a carrier would refuse, the line picture only on an exact
// article match, the way back to the list, and nothing left running when it is left.
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { watchLeaks, type LeakWatch } from "../../../core/kit/leak-check.fixture.js";
import type { Release } from "../../../core/kit/logic/release.js";
import type { ViewContext } from "../../../core/shell/view-contract.js";
import { openOrder, queueServer } from "../queue/queue.fixture.js";
import { mountOrderSheet } from "./order-sheet.js";

const VARIANT_ID = "0a1b2c3d-0000-4000-8000-000000000001";
const LONG_STREET = "Straße der Kosmonauten und Raumfahrerinnen des Jahrhunderts 1";

let root: HTMLElement;
let teardown: Release | null;
let leaks: LeakWatch;
let navigations: string[];
let server: ReturnType<typeof queueServer>;

beforeEach(() => {
  document.body.replaceChildren();
  root = document.body.appendChild(document.createElement("main"));
  navigations = [];
  const order = openOrder(7, {
    shipping_address: JSON.stringify({ name: "Erika Muster", address1: LONG_STREET, zip: "20095", city: "Hamburg", country_code: "DE" }),
    line_items: JSON.stringify([
      { id: "l1", sku: "HF-10", title: "Hundefutter", quantity: 2, variant_id: VARIANT_ID },
      { id: "l2", sku: "KS-03", title: "Kauknochen", quantity: 1 },
    ]),
  });
  server = queueServer([order], {
    "GET /api/product-variants": (request) =>
      request.query.get("search") === "HF-10"
        ? { items: [{ id: VARIANT_ID, sku: "HF-10", image_src: "/media/products/hf.svg" }] }
        : // Two hits for the other code: no exact match, so no picture.
          {
            items: [
              { id: "v-a", sku: "KS-03", image_src: "/media/a.svg" },
              { id: "v-b", sku: "KS-03", image_src: "/media/b.svg" },
            ],
          },
    "GET /media/products/hf.svg": () => new Response("<svg xmlns='http://www.w3.org/2000/svg'/>", { headers: { "content-type": "image/svg+xml" } }),
  });
  leaks = watchLeaks();
});
afterEach(async () => {
  try {
    void teardown?.();
    await settle(20);
    expect(leaks.leftovers(root)).toEqual([]);
  } finally {
    leaks.stop();
  }
});

const settle = (ms = 0) => new Promise((resolve) => setTimeout(resolve, ms));
async function until(check: () => boolean, what: string): Promise<void> {
  for (let i = 0; i < 100 && !check(); i += 1) await settle(10);
  if (!check()) throw new Error(`never happened: ${what}`);
}

function mount(): void {
  const ctx = {
    params: { orderId: "order-00007" },
    navigate: async (route: string) => {
      navigations.push(route);
      return true;
    },
  } as unknown as ViewContext;
  teardown = mountOrderSheet(root, ctx, { api: server.api, now: () => Date.UTC(2027, 0, 2) });
}

describe("order sheet", () => {
  it("names the carrier limit the address breaks, shows the picture of the exact article only, and leads back", async () => {
    mount();
    await until(() => root.querySelector(".sheet-number") !== null, "the sheet");
    expect(root.querySelector(".sheet-number")!.textContent).toBe("Auftrag #1007");
    expect(root.querySelector(".sheet-problems")!.textContent).toMatch(/Straße darf für DHL höchstens 50 Zeichen haben/);
    expect(root.querySelector(".sheet-edit-address")!.textContent).toBe("✏ Lieferadresse anpassen");
    const lines = [...root.querySelectorAll(".sheet-line")];
    expect(lines.map((line) => line.querySelector(".sheet-line-qty")!.textContent)).toEqual(["2 ×", "1 ×"]);
    await until(() => lines[0].querySelector("img") !== null, "the picture of the first line");
    expect(lines[0].querySelector("img")!.getAttribute("alt")).toBe("Hundefutter · SKU HF-10");
    expect(lines[1].querySelector("img")).toBeNull();
    expect(server.sent.some((request) => request.path === "/media/a.svg" || request.path === "/media/b.svg")).toBe(false);
    root.querySelector<HTMLButtonElement>(".sheet-back")!.click();
    expect(navigations).toEqual(["pack"]);
  });

  it("says so when the order cannot be loaded", async () => {
    server.fault = (request) => (request.path.startsWith("/api/orders/") ? new Error("Netzwerkfehler: weg") : null);
    mount();
    await until(() => root.querySelector(".empty-state") !== null, "the empty state");
    expect(root.querySelector(".empty-state")!.textContent).toContain("Auftrag konnte nicht geladen werden.");
  });
});
