// An image label to PDF in the web engine, as label creation does it: a 1200 × 1800 PNG shipping
// label (white ground, frame, text lines, a barcode) decoded, drawn on a canvas, its RGB samples
// zlib-compressed and embedded in a 4 × 6 inch page. Prints the time per conversion in Chromium
// and the size of the PDF against the raw samples and the PNG. Asserts nothing.
//   npx tsx e2e/bench/png-label-pdf.ts [runs]
import { launchChromium, openFixturePage, startAppServer } from "../support/chromium.js";

const RUNS = Number(process.argv[2] ?? 20);
const WARM_UP = 3;
const WIDTH = 1200;
const HEIGHT = 1800;

const server = await startAppServer();
const browser = await launchChromium();
try {
  const page = await browser.newPage();
  await openFixturePage(page, server, "");
  const figures = (await page.evaluate(
    `(async () => {
      const { imageBase64ToPdfBase64 } = await import("/devices/labels/image-label.js");
      const { labelSizePt } = await import("/devices/labels/label-pdf.js");
      const canvas = document.createElement("canvas");
      canvas.width = ${WIDTH};
      canvas.height = ${HEIGHT};
      const draw = canvas.getContext("2d");
      draw.fillStyle = "#fff";
      draw.fillRect(0, 0, ${WIDTH}, ${HEIGHT});
      draw.strokeStyle = "#000";
      draw.lineWidth = 8;
      draw.strokeRect(20, 20, ${WIDTH} - 40, ${HEIGHT} - 40);
      draw.fillStyle = "#000";
      draw.font = "bold 64px sans-serif";
      draw.fillText("DHL Paket", 60, 120);
      draw.font = "40px sans-serif";
      ["Quarlon Demo GmbH", "Lagerstraße 12", "20095 Hamburg", "", "Erika Mustermann", "Musterweg 5", "80331 München"]
        .forEach((line, index) => draw.fillText(line, 60, 220 + index * 56));
      let seed = 7;
      const random = () => ((seed = (seed * 48271) % 2147483647) / 2147483647);
      for (let x = 80; x < ${WIDTH} - 80; ) {
        const bar = 3 + Math.floor(random() * 9);
        if (random() > 0.45) draw.fillRect(x, 760, bar, 360);
        x += bar;
      }
      draw.font = "bold 56px monospace";
      draw.fillText("00340434161094042557", 140, 1200);
      const png = canvas.toDataURL("image/png").split(",")[1];
      const { wPt, hPt } = labelSizePt("4x6");

      const times = [];
      let pdf = "";
      for (let run = 0; run < ${WARM_UP} + ${RUNS}; run++) {
        const start = performance.now();
        pdf = await imageBase64ToPdfBase64(png, "image/png", { pageWidthPt: wPt, pageHeightPt: hPt });
        if (run >= ${WARM_UP}) times.push(performance.now() - start);
      }
      const bytes = (base64) => Math.floor(base64.length * 3 / 4) - (base64.endsWith("==") ? 2 : base64.endsWith("=") ? 1 : 0);
      const flate = atob(pdf.slice(0, 2000)).includes("/FlateDecode");
      return { times, pngBytes: bytes(png), pdfBytes: bytes(pdf), flate };
    })()`,
  )) as { times: number[]; pngBytes: number; pdfBytes: number; flate: boolean };

  const sorted = [...figures.times].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  const rawBytes = WIDTH * HEIGHT * 3;
  const kib = (bytes: number) => `${(bytes / 1024).toFixed(1)} KiB`;
  console.log(`PNG ${WIDTH} × ${HEIGHT} label → 4x6 PDF in Chromium, ${RUNS} runs after ${WARM_UP} warm-ups`);
  console.log(`  time per conversion: median ${median.toFixed(1)} ms, min ${sorted[0].toFixed(1)} ms, max ${sorted[sorted.length - 1].toFixed(1)} ms`);
  console.log(`  raw RGB samples: ${kib(rawBytes)}`);
  console.log(
    `  PDF (${figures.flate ? "zlib-compressed samples" : "UNCOMPRESSED samples"}): ${kib(figures.pdfBytes)} = ${((figures.pdfBytes / rawBytes) * 100).toFixed(2)} % of the raw samples`,
  );
  console.log(`  source PNG: ${kib(figures.pngBytes)} (PDF is ${(figures.pdfBytes / figures.pngBytes).toFixed(2)} × the PNG)`);
} finally {
  await browser.close();
  await server.close();
}
