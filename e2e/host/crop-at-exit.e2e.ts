// Closing the window while a label is being cropped: Ghostscript is stopped, the program
// ends, and the print job's temporary folder is gone.
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, expect, it } from "vitest";
import { waitFor } from "../support/processes.js";
import { DesktopSession } from "../support/webdriver.js";
import { startXvfb, type Xvfb } from "../support/xvfb.js";

let xvfb: Xvfb;
let temporary: string;
beforeAll(async () => {
  xvfb = await startXvfb();
  temporary = mkdtempSync(join(tmpdir(), "quarlon-crop-exit-"));
});
afterAll(async () => {
  await xvfb?.stop();
  rmSync(temporary, { recursive: true, force: true });
});

/** Pid, name and parent pid of every running process. */
function processes(): { pid: number; name: string; parent: number }[] {
  const list = [];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const name = stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")"));
      const [state, parent] = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      if (state !== "Z") list.push({ pid: Number(entry), name, parent: Number(parent) });
    } catch {
      // ended meanwhile
    }
  }
  return list;
}

// A valid PDF whose 300 000 strokes keep Ghostscript busy for minutes.
const START_SLOW_CROP = `
  const strokes = '0 0 m 100 100 l S\\n'.repeat(300000);
  const objects = ['<< /Type /Catalog /Pages 2 0 R >>', '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R >>',
    '<< /Length ' + strokes.length + ' >>\\nstream\\n' + strokes + '\\nendstream'];
  let pdf = '%PDF-1.4\\n';
  const offsets = [];
  objects.forEach((object, i) => { offsets.push(pdf.length); pdf += (i + 1) + ' 0 obj\\n' + object + '\\nendobj\\n'; });
  const xref = pdf.length;
  pdf += 'xref\\n0 5\\n0000000000 65535 f \\n' + offsets.map((o) => String(o).padStart(10, '0') + ' 00000 n \\n').join('') +
    'trailer\\n<< /Size 5 /Root 1 0 R >>\\nstartxref\\n' + xref + '\\n%%EOF\\n';
  window.__QUARLON__.invoke('print_pdf_silent', { printer: 'Label', dataBase64: btoa(pdf), settings: { cropWhitespace: true } })
    .catch(() => undefined);
  return true;`;

it("stops Ghostscript and leaves no temporary files when the window closes mid-crop", async () => {
  const session = await DesktopSession.start({ display: xvfb.display, env: { TMPDIR: temporary } });
  try {
    const host = session.programPids().find((pid) => readFileSync(`/proc/${pid}/comm`, "utf8").trim() === "quarlon_wms")!;
    await session.run(START_SLOW_CROP);
    const ghostscript = await waitFor("Ghostscript cropping", async () => processes().find((p) => p.name === "gs" && p.parent === host));
    expect(readdirSync(temporary).filter((name) => name.startsWith("wms-print-"))).toHaveLength(1);

    await session.run("setTimeout(() => window.__QUARLON__.window.close(), 50); return true;");
    await waitFor("the program to end", async () => (processes().some((p) => p.pid === host) ? undefined : true));
    expect(processes().some((p) => p.pid === ghostscript.pid)).toBe(false);
    expect(readdirSync(temporary).filter((name) => name.startsWith("wms-print-"))).toEqual([]);
    expect(existsSync(temporary)).toBe(true);
  } finally {
    await session.close();
  }
});
