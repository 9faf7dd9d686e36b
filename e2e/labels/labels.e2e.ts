// Label rendering in Chromium, checked with real readers: the PDFs of image labels open in
// Ghostscript with the label's media box and show the picture the right way round, and a QR
// picture of a location code decodes back to the code with zbar.
import { execFileSync, spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import type { Browser, BrowserContext, Page } from "playwright-core";
import { launchChromium, openFixturePage, startAppServer, type AppServer } from "../support/browser.js";

let server: AppServer;
let browser: Browser;
let context: BrowserContext;
let page: Page;
let workDir: string;

beforeAll(async () => {
  server = await startAppServer();
  browser = await launchChromium();
  context = await browser.newContext();
  page = await context.newPage();
  workDir = mkdtempSync(join(tmpdir(), "quarlon-labels-"));
});
afterAll(async () => {
  await context?.close();
  await browser?.close();
  await server?.close();
  if (workDir) rmSync(workDir, { recursive: true, force: true });
});
/** The label modules as compiled for the browser, on `window.labels`. */
interface LabelModules {
  imageBase64ToPdfBase64(base64: string, mime: string, page?: { pageWidthPt?: number; pageHeightPt?: number }): Promise<string>;
  labelSizePt(size: string): { wPt: number; hPt: number };
  assembleImagePdf(pw: number, ph: number, iw: number, ih: number, samples: Uint8Array): Uint8Array;
  bytesToBase64(bytes: Uint8Array): string;
  qrSvg(text: string): string;
}
/** Inside page.evaluate: `(window as LabelWindow).labels` (the callback runs in the page, not here). */
type LabelWindow = Window & { labels: LabelModules };

beforeEach(async () => {
  await openFixturePage(page, server, "");
  // A string, so that the test runner leaves the page's own import() alone.
  await page.evaluate(`(async () => {
    const [image, pdf, qr, base64] = await Promise.all(
      ["/devices/labels/image-label.js", "/devices/labels/label-pdf.js", "/devices/labels/qr.js", "/core/base64.js"].map((path) => import(path)),
    );
    window.labels = { ...image, ...pdf, ...qr, ...base64 };
  })()`);
});

interface PictureSpec {
  width: number;
  height: number;
  mime: "image/png" | "image/jpeg";
  /** "bands": white, red band along the top, blue band along the left; "dot": transparent with a black centre; "green": all green. */
  kind: "bands" | "dot" | "green";
}

/** Draws the picture on a canvas in the page and converts it there, as label creation does. */
function convertInPage(picture: PictureSpec, size: string): Promise<string> {
  return page.evaluate(
    async ({ picture, size }) => {
      const { imageBase64ToPdfBase64, labelSizePt } = (window as unknown as LabelWindow).labels;
      const canvas = document.createElement("canvas");
      canvas.width = picture.width;
      canvas.height = picture.height;
      const draw = canvas.getContext("2d")!;
      if (picture.kind === "bands") {
        draw.fillStyle = "#fff";
        draw.fillRect(0, 0, picture.width, picture.height);
        draw.fillStyle = "#f00";
        draw.fillRect(0, 0, picture.width, picture.height / 10);
        draw.fillStyle = "#00f";
        draw.fillRect(0, picture.height / 5, picture.width / 10, picture.height);
      } else if (picture.kind === "dot") {
        draw.fillStyle = "#000";
        draw.fillRect(picture.width / 4, picture.height / 4, picture.width / 2, picture.height / 2);
      } else {
        draw.fillStyle = "#0f0";
        draw.fillRect(0, 0, picture.width, picture.height);
      }
      const base64 = canvas.toDataURL(picture.mime).split(",")[1];
      const { wPt, hPt } = labelSizePt(size);
      return imageBase64ToPdfBase64(base64, picture.mime, { pageWidthPt: wPt, pageHeightPt: hPt });
    },
    { picture, size },
  );
}

function writePdf(name: string, base64: string): string {
  const path = join(workDir, `${name}.pdf`);
  writeFileSync(path, Buffer.from(base64, "base64"));
  return path;
}

/** The first page's media box as Ghostscript reads it. */
function mediaBox(pdf: string): string {
  return execFileSync("gs", ["-q", "-dNODISPLAY", "-dNOSAFER", "-c", `(${pdf}) (r) file runpdfbegin 1 pdfgetpage /MediaBox pget pop == quit`], {
    encoding: "utf8",
  }).trim();
}

interface Raster {
  width: number;
  height: number;
  /** [r, g, b] at page point (x, y) from the top left, at 72 dpi. */
  at(x: number, y: number): [number, number, number];
}

/** Renders the page with Ghostscript at 72 dpi; fails on any complaint about the file. */
function render(pdf: string): Raster {
  const out = join(workDir, "page.ppm");
  const run = spawnSync("gs", ["-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-dPDFSTOPONERROR", "-sDEVICE=ppmraw", "-r72", `-sOutputFile=${out}`, pdf], {
    encoding: "utf8",
  });
  expect(run.status, run.stderr).toBe(0);
  expect(run.stderr + run.stdout).toBe("");
  const ppm = readFileSync(out);
  // Header: "P6", width, height, maximum, separated by white space, with "#" comment lines between.
  const header = /^P6(?:\s+|#[^\n]*\n)+(\d+)(?:\s+|#[^\n]*\n)+(\d+)(?:\s+|#[^\n]*\n)+255\s/.exec(ppm.subarray(0, 200).toString("latin1"))!;
  const [width, height, start] = [Number(header[1]), Number(header[2]), header[0].length];
  return {
    width,
    height,
    at(x, y) {
      const offset = start + (Math.floor(y) * width + Math.floor(x)) * 3;
      return [ppm[offset], ppm[offset + 1], ppm[offset + 2]];
    },
  };
}

const WHITE = [255, 255, 255];
const near = (colour: [number, number, number], expected: number[]) => colour.every((value, i) => Math.abs(value - expected[i]) <= 40);

describe("image labels as PDF", () => {
  it("puts a 1200 × 1800 portrait picture on the whole 4x6 page, unturned and compressed", async () => {
    const pdf = writePdf("portrait", await convertInPage({ width: 1200, height: 1800, mime: "image/png", kind: "bands" }, "4x6"));
    expect(mediaBox(pdf)).toBe("[0 0 288 432]");
    expect(readFileSync(pdf, "latin1")).toContain("/Width 1200 /Height 1800 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode ");
    const sheet = render(pdf);
    expect([sheet.width, sheet.height]).toEqual([288, 432]);
    expect(near(sheet.at(144, 10), [255, 0, 0])).toBe(true); // top band stays on top
    expect(near(sheet.at(10, 300), [0, 0, 255])).toBe(true); // left band stays left
    expect(near(sheet.at(200, 300), WHITE)).toBe(true);
  });

  it("turns a landscape picture clockwise onto the portrait page", async () => {
    const pdf = writePdf("landscape", await convertInPage({ width: 1800, height: 1200, mime: "image/png", kind: "bands" }, "4x6"));
    expect(mediaBox(pdf)).toBe("[0 0 288 432]");
    expect(readFileSync(pdf, "latin1")).toContain("/Width 1200 /Height 1800 ");
    const sheet = render(pdf);
    expect(near(sheet.at(280, 216), [255, 0, 0])).toBe(true); // the picture's top edge is now on the right
    expect(near(sheet.at(144, 10), [0, 0, 255])).toBe(true); // its left edge is now on top
    expect(near(sheet.at(100, 300), WHITE)).toBe(true);
  });

  it("turns a portrait JPEG onto the landscape 100x70 page", async () => {
    const pdf = writePdf("jpeg", await convertInPage({ width: 1200, height: 1800, mime: "image/jpeg", kind: "bands" }, "100x70"));
    expect(mediaBox(pdf)).toBe("[0 0 283.465 198.425]");
    const sheet = render(pdf);
    expect([sheet.width, sheet.height]).toEqual([283, 198]);
    expect(near(sheet.at(276, 99), [255, 0, 0])).toBe(true);
  });

  it("centres a square picture with white margins on 100x70", async () => {
    const pdf = writePdf("square", await convertInPage({ width: 600, height: 600, mime: "image/png", kind: "green" }, "100x70"));
    const sheet = render(pdf);
    expect(near(sheet.at(20, 99), WHITE)).toBe(true);
    expect(near(sheet.at(141, 99), [0, 255, 0])).toBe(true);
    expect(near(sheet.at(265, 99), WHITE)).toBe(true);
  });

  it("prints white where the picture was transparent", async () => {
    const pdf = writePdf("transparent", await convertInPage({ width: 1200, height: 1800, mime: "image/png", kind: "dot" }, "4x6"));
    const sheet = render(pdf);
    expect(near(sheet.at(20, 20), WHITE)).toBe(true);
    expect(near(sheet.at(144, 216), [0, 0, 0])).toBe(true);
  });

  it("fails with its own texts for a picture that cannot be decoded", async () => {
    const failure = await page.evaluate(async () => {
      return (window as unknown as LabelWindow).labels.imageBase64ToPdfBase64(btoa("kein Bild"), "image/png").then(
        () => "converted",
        (error: Error) => error.message,
      );
    });
    expect(failure).toBe("Bild-Label konnte nicht geladen werden");
  });

  it("assembles uncompressed samples row by row from the top on an A4 page", async () => {
    const base64 = await page.evaluate(async () => {
      const { assembleImagePdf, bytesToBase64, labelSizePt } = (window as unknown as LabelWindow).labels;
      const { wPt, hPt } = labelSizePt("a4");
      // 2 × 2 pixels: red, green / blue, white
      const samples = new Uint8Array([255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255]);
      return bytesToBase64(assembleImagePdf(wPt, hPt, 2, 2, samples));
    });
    const pdf = writePdf("samples", base64);
    expect(mediaBox(pdf)).toBe("[0 0 595.276 841.89]");
    const sheet = render(pdf);
    const top = (841.89 - 595.276) / 2;
    expect(near(sheet.at(150, top + 150), [255, 0, 0])).toBe(true);
    expect(near(sheet.at(450, top + 150), [0, 255, 0])).toBe(true);
    expect(near(sheet.at(150, top + 450), [0, 0, 255])).toBe(true);
    expect(near(sheet.at(450, top + 450), WHITE)).toBe(true);
    expect(near(sheet.at(300, top / 2), WHITE)).toBe(true);
  });
});

describe("QR pictures", () => {
  it.each(["A-01-03", "LU000123", "P-12 / Gang 3 (links)", "ABCDEFGHIJ-0123456789-abcdefghij-KLMNOPQ"])("decode back to %j", async (code) => {
    await page.evaluate(async (text) => {
      const holder = document.createElement("div");
      holder.id = "qr";
      holder.style.cssText = "display:inline-block;line-height:0";
      holder.innerHTML = (window as unknown as LabelWindow).labels.qrSvg(text);
      document.body.replaceChildren(holder);
    }, code);
    const png = join(workDir, "qr.png");
    writeFileSync(png, await page.locator("#qr").screenshot());
    expect(execFileSync("zbarimg", ["--raw", "-q", png], { encoding: "utf8" }).trim()).toBe(code);
  });
});
