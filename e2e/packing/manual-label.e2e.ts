// "Label ohne Auftrag" in Chromium against the devserver, as a packer in Hamburg uses it: the form's
// problems are listed before anything is booked, a normal booking shows its label and toasts, and
// a booking whose answer is lost is booked once at the server while the dialog stays locked.
import { beforeEach, describe, expect, it } from "vitest";
import type { Page, Request } from "playwright-core";
import { useStationBrowser } from "../support/browser.js";
import { layoutProblems } from "../support/layout-check.js";
import { openPackTisch } from "./pack-station.js";

const SIZES = [
  { width: 1320, height: 860 },
  { width: 560, height: 700 },
];
const station = useStationBrowser({ viewport: SIZES[0] });
let page: Page;
let bookingRequests: Request[];

const BOOKING_PATH = "/api/shipping/manual-labels";
const isBooking = (request: Request) => request.method() === "POST" && new URL(request.url()).pathname === BOOKING_PATH;

beforeEach(async () => {
  page = await openPackTisch(station);
  bookingRequests = [];
  page.on("request", (request) => {
    if (isBooking(request)) bookingRequests.push(request);
  });
});

interface Booking {
  reason: string;
  userId: string;
  trackingNumber: string;
  carrierCode: string;
  warehouseId: string | null;
  recipient: Record<string, string>;
}

async function bookingsAtServer(): Promise<Booking[]> {
  const response = await fetch(`${station.server.url}/__sim/manual-labels`);
  return (await response.json()).data.bookings;
}

async function openDialog(): Promise<void> {
  await page.click(".manual-label-open");
  await page.waitForSelector(".manual-label-dialog");
}

const field = (name: string) => `.manual-label-dialog [name='${name}']`;
const bookButton = () => page.locator(".modal-foot button", { hasText: "Label buchen und drucken" });

async function fillValid(): Promise<void> {
  await page.selectOption(field("carrierCode"), { label: "GLS · GLS Hamburg" });
  await page.fill(field("name"), "Erika Muster");
  await page.fill(field("street"), "Hauptstraße");
  await page.fill(field("houseNumber"), "5a");
  await page.fill(field("postalCode"), "10115");
  await page.fill(field("city"), "Berlin");
  await page.fill(field("countryCode"), "at");
  await page.fill(field("weightG"), "1200");
  await page.fill(field("reason"), "  Ersatzteil zu Reklamation 4711 ");
}

describe("label without an order", () => {
  it("offers the warehouse's carriers without DHL, lists every problem and books nothing", async () => {
    await openDialog();
    const carriers = await page.locator(`${field("carrierCode")} option`).allTextContents();
    expect(carriers).toEqual(["Versender wählen …", "GLS · GLS Hamburg", "PAKAJO · Pakajo Versandportal", "JUMINGO · Jumingo Express"]);
    expect(await page.inputValue(field("countryCode"))).toBe("DE");

    await page.fill(field("countryCode"), "ch");
    await page.fill(field("lengthMm"), "300");
    await page.fill(field("reference"), "x".repeat(36));
    await bookButton().click();
    const problems = page.locator(".manual-label-problems li");
    await problems.first().waitFor();
    expect(await problems.allTextContents()).toEqual([
      "Versender wählen.",
      "Empfängername ist erforderlich.",
      "Straße ist erforderlich.",
      "PLZ ist erforderlich.",
      "Ort ist erforderlich.",
      "Nur EU-Ziele: Zollsendungen brauchen einen Auftrag mit Positionen und Handelsrechnung.",
      "Gewicht in Gramm angeben (mindestens 1 g).",
      "Maße vollständig in Millimetern angeben oder alle drei Felder leer lassen.",
      "Grund angeben — jedes Label ohne Auftrag wird protokolliert.",
      "Referenz darf höchstens 35 Zeichen haben.",
    ]);
    for (const size of SIZES) {
      await page.setViewportSize(size);
      expect(await layoutProblems(page), `${size.width}×${size.height}`).toEqual([]);
    }
    expect(bookingRequests).toEqual([]);
    expect(await bookingsAtServer()).toEqual([]);
  });

  it("a booking shows its label and toasts; the server records user and reason", async () => {
    await openDialog();
    await fillValid();
    const answered = page.waitForResponse((response) => isBooking(response.request()));
    await bookButton().click();
    expect((await answered).status()).toBe(201);
    const [booking] = await bookingsAtServer();
    await page.locator(".toast", { hasText: `Label gebucht · ${booking.trackingNumber}` }).waitFor();
    // Browser mode has no label printer: the label comes up in the print dialog.
    await page.locator(".modal-title", { hasText: `Label — ${booking.trackingNumber}` }).waitFor();
    expect(await page.locator(".manual-label-dialog").count()).toBe(0);
    expect(booking).toMatchObject({ reason: "Ersatzteil zu Reklamation 4711", carrierCode: "gls", recipient: { countryCode: "AT", houseNumber: "5a" } });
    expect(booking.warehouseId).not.toBeNull();
    expect(bookingRequests).toHaveLength(1);
    expect(await bookingRequests[0].headerValue("idempotency-key")).toBeTruthy();
  });

  it("an answer lost after booking: booked once at the server, the dialog says so and stays locked", async () => {
    const fault = await fetch(`${station.server.url}/__sim/faults`, {
      method: "POST",
      headers: { "content-type": "application/json" },
      // Every answer is lost: the browser may send a POST again on a reused connection by itself.
      body: JSON.stringify({ method: "POST", path: BOOKING_PATH, after: true, drop: true }),
    });
    expect(fault.ok).toBe(true);
    await openDialog();
    await fillValid();
    const failed = page.waitForEvent("requestfailed", isBooking);
    await bookButton().click();
    await failed;
    await page.locator(".manual-label-outcome", { hasText: "Die Sendung ist möglicherweise gebucht." }).waitFor();
    expect(await bookingsAtServer()).toHaveLength(1);
    const sent = bookingRequests.length;

    await bookButton().click();
    await page.locator(".toast-warn", { hasText: "Diese Sendung ist möglicherweise bereits gebucht." }).waitFor();
    expect(await page.locator(".manual-label-dialog").count()).toBe(1);
    expect(bookingRequests).toHaveLength(sent);
    expect(await bookingsAtServer()).toHaveLength(1);
  });

  it("a shipment booked without label shows its tracking number and is not booked again", async () => {
    const control = await fetch(`${station.server.url}/__sim/manual-labels/next-label-missing`, { method: "POST" });
    expect(control.ok).toBe(true);
    await openDialog();
    await fillValid();
    const answered = page.waitForResponse((response) => isBooking(response.request()));
    await bookButton().click();
    expect((await answered).status()).toBe(502);
    const [booking] = await bookingsAtServer();
    await page.locator(".manual-label-outcome", { hasText: `Sendungsnummer: ${booking.trackingNumber}` }).waitFor();

    await bookButton().click();
    await page.locator(".toast-warn", { hasText: "Diese Sendung ist bereits gebucht." }).waitFor();
    expect(bookingRequests).toHaveLength(1);
    expect(await bookingsAtServer()).toHaveLength(1);
  });
});
