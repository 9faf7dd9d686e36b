import { describe, expect, it } from "vitest";
import {
  applyUpdateEvent,
  downloadProgress,
  formatBytes,
  formatNotes,
  isNewerOffer,
  offerText,
  progressDisplay,
  shouldOfferUpdate,
  updateSummary,
  type DownloadState,
  type UpdateEvent,
} from "./update-logic.js";

describe("shouldOfferUpdate", () => {
  it.each([
    [null, false],
    [undefined, false],
    [{ version: "1.2.0" }, true],
    [{ version: "1.2.0", available: true }, true],
    [{ version: "1.2.0", available: false }, false],
    [{ available: true }, false],
    [{ version: "", available: true }, false],
  ])("%o → %s", (offer, expected) => {
    expect(shouldOfferUpdate(offer)).toBe(expected);
  });
});

describe("formatNotes", () => {
  it.each([
    [undefined, ""],
    ["   \r\n ", ""],
    ["Fix A\r\nFix B\r\n", "Fix A\nFix B"],
    ["x".repeat(600), "x".repeat(600)],
    ["x".repeat(1000), `${"x".repeat(599)}…`],
    // trailing blanks before the cut go, so the ellipsis sits on the last word
    [`${"x".repeat(597)}  yyyy`, `${"x".repeat(597)}…`],
  ])("%j", (text, expected) => {
    expect(formatNotes(text)).toBe(expected);
  });

  it("honours a smaller maximum", () => {
    expect(formatNotes("abcdefgh", 5)).toBe("abcd…");
  });
});

describe("formatBytes", () => {
  it.each([
    [NaN, "0 B"],
    [-5, "0 B"],
    [0, "0 B"],
    ["1024", "0 B"],
    [1, "1 B"],
    [1023, "1023 B"],
    [1024, "1 KB"],
    [1536, "1.5 KB"],
    [2048, "2 KB"],
    [3_145_728, "3 MB"],
    [5 * 1024 ** 3, "5 GB"],
    [2048 * 1024 ** 3, "2048 GB"],
  ])("%s → %s", (n, expected) => {
    expect(formatBytes(n)).toBe(expected);
  });
});

describe("downloadProgress", () => {
  it.each([
    [50, 200, { downloaded: 50, total: 200, pct: 25 }],
    [-10, 200, { downloaded: 0, total: 200, pct: 0 }],
    [300, 200, { downloaded: 300, total: 200, pct: 100 }],
    [1, 3, { downloaded: 1, total: 3, pct: 33 }],
    [50, 0, { downloaded: 50, total: null, pct: null }],
    [50, -1, { downloaded: 50, total: null, pct: null }],
    [50, undefined, { downloaded: 50, total: null, pct: null }],
  ])("%s of %s", (downloaded, total, expected) => {
    expect(downloadProgress(downloaded, total)).toEqual(expected);
  });
});

describe("isNewerOffer", () => {
  it.each([
    ["1.2.0", null, true],
    ["1.2.0", "1.1.0", true],
    ["1.2.0", "1.2.0", false],
    ["", null, false],
    [undefined, null, false],
  ])("%s after %s → %s", (version, last, expected) => {
    expect(isNewerOffer(version, last)).toBe(expected);
  });
});

describe("offer text", () => {
  it("names the installed version when known, else ends with a full stop", () => {
    expect(offerText(updateSummary({ version: "1.2.0", currentVersion: "1.1.0" }))).toBe("Version 1.2.0 ist verfügbar (installiert: 1.1.0).");
    expect(offerText(updateSummary({ version: "1.2.0" }))).toBe("Version 1.2.0 ist verfügbar.");
  });
});

describe("download progress display", () => {
  const run = (events: UpdateEvent[]): DownloadState => events.reduce(applyUpdateEvent, { downloaded: 0, total: 0 });
  const MB3 = 3_145_728;

  it.each<[string, UpdateEvent[], { pct: number; label: string }]>([
    [
      "known total, finished",
      [{ event: "Started", data: { contentLength: MB3 } }, { event: "Progress", data: { chunkLength: 1_000_000 } }, { event: "Finished" }],
      { pct: 100, label: "Wird heruntergeladen … 100% (3 MB / 3 MB)" },
    ],
    [
      "known total, half way",
      [
        { event: "Started", data: { contentLength: 2048 } },
        { event: "Progress", data: { chunkLength: 1024 } },
      ],
      { pct: 50, label: "Wird heruntergeladen … 50% (1 KB / 2 KB)" },
    ],
    [
      "unknown total",
      [{ event: "Started", data: {} }, { event: "Progress", data: { chunkLength: MB3 } }, { event: "Finished" }],
      { pct: 100, label: "Wird heruntergeladen … 3 MB" },
    ],
    [
      "chunk without length",
      [{ event: "Started", data: { contentLength: 100 } }, { event: "Progress" }],
      { pct: 0, label: "Wird heruntergeladen … 0% (0 B / 100 B)" },
    ],
  ])("%s", (_name, events, expected) => {
    expect(progressDisplay(run(events))).toEqual(expected);
  });
});
