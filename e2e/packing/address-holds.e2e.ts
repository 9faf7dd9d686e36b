// Holds, the delivery address and the stock column of the packing table in Chromium against the
// devserver's demo orders, as a packer meets them: a held order is released with a note, an order
// is held, an address with its country written out is corrected and saved, an unknown country is
// refused at the field, and every row says whether the order can be packed here.
import { beforeEach, describe, expect, it } from "vitest";
import type { Page, Request } from "playwright-core";
import { HAMBURG_WAREHOUSE_ID } from "../../devserver/data/warehouses/warehouses.js";
import { useStationBrowser } from "../support/browser.js";
import { layoutProblems } from "../support/layout-check.js";
import { demoTenantSession, PACKER } from "./pack-station.js";

// Changing an order needs an owner or admin; a packer's save is refused by the server.
const ADMIN = "admin@demo.quarlon.de";
const SIZES = [
  { width: 1320, height: 860 },
  { width: 980, height: 640 },
];

const station = useStationBrowser({ viewport: SIZES[0] });
let page: Page;
let token: string;

beforeEach(async () => {
  page = station.page;
  await signInAs(PACKER);
});

/** A session of `email` in the demo tenant; the station opened next resumes it. */
async function signInAs(email: string): Promise<void> {
  token = await demoTenantSession(station.server, email);
}

type Json = Record<string, unknown>;

/** A read of the devserver as the packer, for finding the demo orders a test needs. */
async function serverGet(path: string): Promise<Json> {
  const response = await fetch(`${station.server.url}${path}`, { headers: { Authorization: `Bearer ${token}` } });
  return ((await response.json()) as { data: Json }).data;
}

async function openOrders(): Promise<Json[]> {
  const orders: Json[] = [];
  for (let pageNo = 1; ; pageNo++) {
    const data = await serverGet(`/api/orders?status=PENDING&hasShippingAddress=true&perPage=100&page=${pageNo}`);
    const rows = data.orders as Json[];
    orders.push(...rows);
    if (rows.length < 100) return orders;
  }
}

const addressOf = (order: Json): Json => (typeof order.shipping_address === "string" ? JSON.parse(order.shipping_address) : order.shipping_address) as Json;

/** Opens "Packtisch" at a station in Hamburg. */
async function openPackTisch(): Promise<void> {
  await station.context.addInitScript(
    ({ token, warehouseId }) => {
      if (sessionStorage.getItem("e2e:seeded")) return;
      sessionStorage.setItem("e2e:seeded", "1");
      sessionStorage.setItem("qn:session-token", token);
      localStorage.setItem("wms-pack-warehouse", warehouseId);
    },
    { token, warehouseId: HAMBURG_WAREHOUSE_ID },
  );
  await page.goto(`${station.server.url}/#pack`);
  await page.waitForSelector(".queue-rows .queue-row");
}

/** Narrows the list to one order by its number and returns its row. */
async function rowOf(number: string) {
  await page.fill(".queue-search", number);
  const row = page.locator(".queue-row", { has: page.locator(".queue-number", { hasText: number }) });
  await row.first().waitFor();
  return row.first();
}

const dialogButton = (text: string) => page.locator(".modal-foot button", { hasText: text });
const toastTexts = () => page.locator(".toast .toast-message").allTextContents();

function requestsTo(method: string, pattern: RegExp): Request[] {
  const seen: Request[] = [];
  page.on("request", (request) => {
    if (request.method() === method && pattern.test(new URL(request.url()).pathname)) seen.push(request);
  });
  return seen;
}

describe("holds", () => {
  async function heldOrder(): Promise<{ id: string; number: string; note: string }> {
    const data = await serverGet("/api/orders/holds");
    for (const hold of (data.holds as Json[]).filter((entry) => entry.active !== false && entry.note)) {
      const order = await serverGet(`/api/orders/${String(hold.orderId)}`);
      if (order.order_number) return { id: String(hold.orderId), number: String(order.order_number), note: String(hold.note) };
    }
    throw new Error("the demo data holds no numbered order with a note");
  }

  it("opening a held order asks for the release note and sends it trimmed", async () => {
    const held = await heldOrder();
    await openPackTisch();
    // Held orders have left the queue; the quick filter „Gesperrt“ shows them.
    await page.locator(".queue-segment", { hasText: "Gesperrt" }).click();
    const row = await rowOf(held.number);
    expect(await row.locator(".flag-held").textContent()).toBe("Gesperrt");
    await row.click();
    await page.waitForSelector(".hold-dialog");
    expect(await page.textContent(".modal-title")).toBe(`Auftrag ${held.number} ist gesperrt`);
    expect(await page.textContent(".hold-facts")).toContain(held.note);
    expect(await page.evaluate(() => document.activeElement?.className)).toBe("release-note");

    await dialogButton("Freigeben").click();
    expect(await page.textContent(".hold-dialog .field-error")).toBe("Bitte notieren, was geklärt wurde.");
    for (const size of SIZES) {
      await page.setViewportSize(size);
      expect(await layoutProblems(page)).toEqual([]);
    }

    const released = page.waitForRequest((request) => request.method() === "DELETE" && request.url().endsWith(`/api/orders/${held.id}/hold`));
    await page.fill(".release-note", "  Kunde erreicht, Lieferung freigegeben  ");
    await page.press(".release-note", "Enter");
    expect((await released).postDataJSON()).toEqual({ note: "Kunde erreicht, Lieferung freigegeben" });
    await page.waitForSelector(".hold-dialog", { state: "detached" });
    expect(await toastTexts()).toContain(`Auftrag ${held.number} ist freigegeben.`);
    await expect.poll(() => page.locator(".queue-row .flag-held").count(), { timeout: 10_000 }).toBe(0);
  });

  it("holding an order: the reason and the note of „Sonstiges“ are required, then the hold is posted", async () => {
    const target = (await openOrders()).find((order) => order.order_number === "WC-20454")!;
    await openPackTisch();
    // The hold dialog as the pack view opens it, in the running application with its session.
    // A string, so the page's own module loader resolves the import.
    await page.evaluate(`(async () => {
      const { openHoldDialog } = await import("/stations/packing/holds/index.js");
      openHoldDialog({
        order: ${JSON.stringify({ id: String(target.id), number: String(target.order_number) })},
        reasons: [{ code: "ADRESSE_PRUEFEN", label: "Adresse prüfen" }, { code: "SONSTIGES", label: "Sonstiges" }],
      });
    })()`);
    await page.waitForSelector(".hold-dialog");
    expect(await page.evaluate(() => document.activeElement?.className)).toBe("hold-reason");
    await dialogButton("Sperren").click();
    expect(await page.textContent(".hold-dialog .field-error")).toBe("Bitte einen Sperrgrund wählen.");
    await page.selectOption(".hold-reason", "SONSTIGES");
    await dialogButton("Sperren").click();
    expect(await page.locator(".hold-dialog .field-error").allTextContents()).toEqual(["Bei „Sonstiges“ ist eine Notiz nötig."]);
    for (const size of SIZES) {
      await page.setViewportSize(size);
      expect(await layoutProblems(page)).toEqual([]);
    }

    const posted = page.waitForRequest((request) => request.method() === "POST" && request.url().endsWith(`/api/orders/${String(target.id)}/hold`));
    await page.fill(".hold-note", " Kunde ruft zurück ");
    await page.press(".hold-note", "Enter");
    expect((await posted).postDataJSON()).toEqual({ reasonCode: "SONSTIGES", note: "Kunde ruft zurück" });
    await page.waitForSelector(".hold-dialog", { state: "detached" });
    expect(await toastTexts()).toContain("Auftrag WC-20454 ist gesperrt.");
    const holds = (await serverGet("/api/orders/holds")).holds as Json[];
    expect(holds.find((hold) => hold.orderId === target.id && hold.active !== false)).toMatchObject({ reasonCode: "SONSTIGES", note: "Kunde ruft zurück" });
  });
});

describe("delivery address", () => {
  /** An open order whose country is written out as „Deutschland“ without a code. */
  async function writtenOutOrder(): Promise<{ id: string; number: string }> {
    const order = (await openOrders()).find((candidate) => {
      const address = addressOf(candidate);
      return address.country === "Deutschland" && !address.country_code && Boolean(candidate.order_number);
    })!;
    return { id: String(order.id), number: String(order.order_number) };
  }

  /** Opening the order saves the filled country code in the background; waits for that save so it is not mistaken for the dialog's. */
  async function openAddressDialog(target: { id: string; number: string }): Promise<void> {
    const autofillSaved = page.waitForResponse((response) => response.request().method() === "PATCH" && response.url().endsWith(`/api/orders/${target.id}`));
    await (await rowOf(target.number)).click();
    await autofillSaved;
    await page.click(".pack-edit-address");
    await page.waitForSelector(".address-form");
  }

  it("fills DE for „Deutschland“, saves the corrected address and the pack view shows it", async () => {
    await signInAs(ADMIN);
    const target = await writtenOutOrder();
    await openPackTisch();
    await openAddressDialog(target);
    expect(await page.inputValue(".address-form input[name='country_code']")).toBe("DE");
    for (const size of SIZES) {
      await page.setViewportSize(size);
      expect(await layoutProblems(page)).toEqual([]);
    }
    await page.setViewportSize(SIZES[0]);

    const saved = page.waitForRequest((request) => request.method() === "PATCH" && request.url().endsWith(`/api/orders/${target.id}`));
    await page.fill(".address-form input[name='city']", "Neustadt an der Weinstraße");
    await page.fill(".address-form input[name='zip']", "67433");
    await dialogButton("Speichern").click();
    const address = ((await saved).postDataJSON() as { shipping_address: Json }).shipping_address;
    expect(address).toMatchObject({ city: "Neustadt an der Weinstraße", zip: "67433", country_code: "DE", country: "Deutschland" });
    await page.waitForSelector(".address-form", { state: "detached" });
    expect(await toastTexts()).toContain("Lieferadresse gespeichert.");
    expect(await page.textContent(".pack-address")).toContain("67433 Neustadt an der Weinstraße");
    expect(addressOf(await serverGet(`/api/orders/${target.id}`))).toMatchObject({ city: "Neustadt an der Weinstraße", country_code: "DE" });
  });

  it("refuses an unknown country at the field and sends nothing", async () => {
    const target = await writtenOutOrder();
    await openPackTisch();
    await openAddressDialog(target);
    const patches = requestsTo("PATCH", new RegExp(`/api/orders/${target.id}$`));
    await page.fill(".address-form input[name='country_code']", "AUT");
    await dialogButton("Speichern").click();
    const field = page.locator(".address-form input[name='country_code']");
    expect(await field.getAttribute("aria-invalid")).toBe("true");
    expect(await page.textContent(".address-form .field-error")).toBe("Land „AUT“ ist unbekannt — bitte ISO-2-Code (z. B. DE) eintragen.");
    expect(await field.evaluate((input) => input === document.activeElement)).toBe(true);
    for (const size of SIZES) {
      await page.setViewportSize(size);
      expect(await layoutProblems(page)).toEqual([]);
    }
    expect(patches).toEqual([]);
  });
});

describe("stock column", () => {
  it("says per row whether the order can be packed here, and names the warehouse that holds it", async () => {
    await openPackTisch();
    const cells = page.locator(".queue-row .stock-cell");
    await expect.poll(async () => (await cells.allTextContents()).filter((text) => text === "✓ vorrätig").length, { timeout: 10_000 }).toBeGreaterThan(0);
    // WC-20453 wants Pflanzerde, which lies only in Leipzig (Hamburg holds it in quarantine).
    const row = await rowOf("WC-20453");
    const cell = row.locator(".stock-cell");
    await expect.poll(() => cell.textContent(), { timeout: 10_000 }).toBe("⚠ Außenlager Leipzig");
    expect(await cell.locator(".stock-level").getAttribute("title")).toBe("Hier wahrscheinlich nicht (vollständig) packbar — Bestand in: Außenlager Leipzig");
  });

  it("opening an order only another warehouse holds offers to pack there", async () => {
    await openPackTisch();
    await (await rowOf("WC-20453")).click();
    await page.waitForSelector(".warehouse-offer");
    // The order's lines are drawn before the offer comes: the packer could start at once.
    expect(await page.locator(".pack-lines .pack-line").count()).toBeGreaterThan(0);
    expect(await page.textContent(".warehouse-offer")).toBe(
      "Auftrag WC-20453: Der Bestand liegt komplett in Außenlager Leipzig. Auf Lager Außenlager Leipzig wechseln und dort packen? " +
        "(DHL-Konto, Absender und Bestandsabzug laufen dann über Außenlager Leipzig.)",
    );
    for (const size of SIZES) {
      await page.setViewportSize(size);
      expect(await layoutProblems(page)).toEqual([]);
    }
    await dialogButton("Wechseln & packen").click();
    await page.waitForSelector(".pack-view .pack-number");
    expect(await page.textContent(".pack-number")).toContain("WC-20453");
    expect(await page.evaluate(() => localStorage.getItem("wms-pack-warehouse"))).not.toBe(HAMBURG_WAREHOUSE_ID);
  });
});
