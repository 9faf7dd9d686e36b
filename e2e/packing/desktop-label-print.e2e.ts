// Labels to paper in the real program under Xvfb, against a private cupsd: an order packed and
// weighed gets its DHL label through "⎙ Label erstellen & abschließen"; a ZPL label reaches the
// label printer's queue byte for byte as a raw job, a PDF label the PDF printer's queue as a PDF
// job, under the titles the printing system is given. The label file is kept, and after a
// restart of the program "Letztes Label erneut drucken" prints it once more.
import { readFile } from "node:fs/promises";
import { afterAll, beforeAll, expect, it } from "vitest";
import { withDhl4x6Geometry } from "../../ui/stations/packing/carriers/logic/label-format.js";
import { LAST_LABEL_KEY } from "../../ui/stations/packing/label-output/index.js";
import { startCupsd, type PrivateCupsd } from "../support/cupsd.js";
import { waitFor } from "../support/processes.js";
import { signInOnCard, useDesktopStation, visibleText } from "../support/desktop-station.js";
import type { DesktopSession } from "../support/webdriver.js";
import { demoTenantSession } from "./pack-station.js";

const LABEL_PRINTER = "Etiketten_ZPL";
const PDF_PRINTER = "Buero_PDF";

let cupsd: PrivateCupsd;
beforeAll(async () => {
  cupsd = await startCupsd();
  await cupsd.addQueue(LABEL_PRINTER);
  await cupsd.addQueue(PDF_PRINTER);
});
afterAll(async () => {
  await cupsd?.stop();
});
const station = useDesktopStation({ env: () => cupsd.env });
let desktop: DesktopSession;
beforeAll(() => {
  ({ desktop } = station);
});

type Json = Record<string, any>;

/** A fresh open order of one light article (a DHL Kleinpaket by the shipping profile). */
async function newOrder(): Promise<{ id: string; number: string }> {
  const response = await fetch(`${station.server.url}/__sim/orders/pack-order`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify({ lines: [{ sku: "KS-03", qty: 1 }] }),
  });
  expect(response.status).toBe(201);
  return (await response.json()).data;
}

/** The label the server booked for the order, as the order records it. */
async function bookedLabel(orderId: string): Promise<{ data: string; format: string; tracking: string }> {
  const token = await demoTenantSession({ url: station.server.url, devServer: station.server, close: async () => {} });
  const response = await fetch(`${station.server.url}/api/orders/${orderId}`, { headers: { Authorization: `Bearer ${token}` } });
  const order: Json = (await response.json()).data;
  const labelled = order.fulfillments.filter((fulfillment: Json) => fulfillment.label_data);
  expect(labelled).toHaveLength(1);
  return { data: labelled[0].label_data, format: labelled[0].label_format, tracking: labelled[0].tracking_number };
}

/** The station's label profile: this printer and format, printed right after the label. */
async function setLabelProfile(printer: string, format: "zpl" | "pdf"): Promise<void> {
  await desktop.run(
    `localStorage.setItem("wms-printer-profiles", JSON.stringify({ label: { printer: arguments[0], format: arguments[1], size: "4x6", copies: 1, autoprint: true } }));
     return true;`,
    printer,
    format,
  );
}

/** From the start view: opens the order, packs its line by hand, types the weight and creates the label. */
async function packAndLabel(number: string): Promise<void> {
  await desktop.run(`document.querySelector('.nav-item[data-route="pack"]').click(); return true;`);
  await desktop.waitUntil("the pack queue", `return !!document.querySelector('.queue-rows .queue-row');`, 30_000);
  await desktop.run(
    `const search = document.querySelector('.queue-search');
     search.value = arguments[0];
     search.dispatchEvent(new Event('input', { bubbles: true }));
     return true;`,
    number,
  );
  await desktop.waitUntil(
    "the order's row",
    `const row = [...document.querySelectorAll('.queue-row')].find((r) => r.querySelector('.queue-number')?.textContent.includes(${JSON.stringify(number)}));
     if (!row) return false;
     row.click();
     return true;`,
    20_000,
  );
  await desktop.waitUntil("the pack line", `return !!document.querySelector('.pack-line .pack-count-all');`, 20_000);
  await desktop.run(
    `document.querySelector('.pack-line .pack-count-all').click();
     const auto = document.querySelector('.finish-auto-check');
     if (auto?.checked) auto.click();
     const weight = document.querySelector('.pack-weight-input');
     weight.value = '180';
     weight.dispatchEvent(new Event('input', { bubbles: true }));
     return true;`,
  );
  await desktop.waitUntil("the label button", `const button = document.querySelector('.finish-label-button'); return !!button && !button.disabled;`, 20_000);
  await desktop.run(`document.querySelector('.finish-label-button').click(); return true;`);
  await desktop.waitUntil(
    "the confirmation",
    `const dialog = [...document.querySelectorAll('.modal')].find((m) => m.querySelector('.modal-title')?.textContent === 'Label erstellen?');
     if (!dialog) return false;
     dialog.querySelector('.modal-foot button.primary').click();
     return true;`,
    20_000,
  );
}

/** Waits for a toast with this text; returns all toast texts then shown. */
const toastShown = (text: string) =>
  desktop.waitUntil<string[]>(
    `the toast "${text}"`,
    `const texts = [...document.querySelectorAll('.toast-message')].map((toast) => toast.textContent);
     return texts.includes(${JSON.stringify(text)}) && texts;`,
    30_000,
  );

/** The queue's finished jobs once there are `count`, and the bytes its device received last. */
async function printedJobs(queue: string, count: number): Promise<{ titles: string[]; bytes: Buffer }> {
  const jobs = await waitFor(`${count} finished jobs at ${queue}`, async () => {
    const finished = await cupsd.completedJobs(queue);
    return finished.length >= count ? finished : undefined;
  });
  expect(jobs.map((job) => job.state)).toEqual(Array(count).fill("completed"));
  return { titles: jobs.map((job) => job.title), bytes: await readFile(cupsd.outputFile(queue)) };
}

it("prints a ZPL label raw on the label printer and a PDF label on the PDF printer, and reprints the kept label after a restart", async () => {
  await signInOnCard(desktop);

  // ZPL: DHL's label in the station's 4 × 6 geometry, byte for byte, as a raw job.
  const zplOrder = await newOrder();
  await setLabelProfile(LABEL_PRINTER, "zpl");
  await packAndLabel(zplOrder.number);
  await toastShown("ZPL an Etikettendrucker gesendet");
  const zplLabel = await bookedLabel(zplOrder.id);
  expect(zplLabel.format).toBe("ZPL2");
  const zplJob = await printedJobs(LABEL_PRINTER, 1);
  expect(zplJob.titles).toEqual(["WMS Versandlabel (ZPL)"]);
  expect(zplJob.bytes.toString("utf8")).toBe(withDhl4x6Geometry(Buffer.from(zplLabel.data, "base64").toString("utf8")));
  expect(await desktop.waitUntil("the finish block", visibleText(".finish-block"), 20_000)).toContain(`Tracking ${zplLabel.tracking}`);

  // PDF: the label profile prints PDF on the other printer; DHL then sends a PDF.
  const pdfOrder = await newOrder();
  await setLabelProfile(PDF_PRINTER, "pdf");
  await packAndLabel(pdfOrder.number);
  await toastShown("Label an Drucker gesendet");
  const pdfLabel = await bookedLabel(pdfOrder.id);
  expect(pdfLabel.format).toBe("PDF");
  const pdfJob = await printedJobs(PDF_PRINTER, 1);
  expect(pdfJob.titles).toEqual(["WMS Versandlabel"]);
  expect(pdfJob.bytes.equals(Buffer.from(pdfLabel.data, "base64"))).toBe(true);

  // The label file is kept by the program's label store under the order.
  const kept = await desktop.run<Json>(`return await window.__QUARLON__.invoke('load_label_file', { orderId: arguments[0] });`, pdfOrder.id);
  expect(kept).toMatchObject({ order_id: pdfOrder.id, tracking_number: pdfLabel.tracking, mime: "application/pdf", data_base64: pdfLabel.data });

  // After a restart: the start view's card prints the last label again, the same shipment.
  await desktop.restart();
  await desktop.waitUntil("the resumed shell", visibleText(".tenant-badge"), 30_000);
  expect(await desktop.run(`return JSON.parse(localStorage.getItem(arguments[0])).orderId;`, LAST_LABEL_KEY)).toBe(pdfOrder.id);
  await desktop.run(`document.querySelector('.nav-item[data-route="pack"]').click(); return true;`);
  const line = await desktop.waitUntil<string>("the reprint card", visibleText(".last-label-card .last-label-line"), 30_000);
  expect(line).toContain(`Auftrag ${pdfOrder.number} · ${pdfLabel.tracking} · `);
  await desktop.run(`document.querySelector('.last-label-card button').click(); return true;`);
  await toastShown("Label an Drucker gesendet");
  const reprinted = await printedJobs(PDF_PRINTER, 2);
  expect(reprinted.titles).toEqual(["WMS Versandlabel", "WMS Versandlabel"]);
  expect(reprinted.bytes.equals(Buffer.from(pdfLabel.data, "base64"))).toBe(true);
  expect((await bookedLabel(pdfOrder.id)).tracking).toBe(pdfLabel.tracking);
});
