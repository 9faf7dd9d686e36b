// @vitest-environment happy-dom
import { describe, expect, it } from "vitest";
import { dispatchStationScan, onStationScan, SCAN_EVENT } from "./scan-events.js";

describe("station-wide scan notification", () => {
  it("delivers the code as the event detail until the listener is removed", () => {
    const codes: string[] = [];
    const details: unknown[] = [];
    window.addEventListener(SCAN_EVENT, (event) => details.push((event as CustomEvent).detail), { once: true });
    const stop = onStationScan((code) => codes.push(code));
    dispatchStationScan("4006381333931");
    stop();
    dispatchStationScan("ignored");
    expect(codes).toEqual(["4006381333931"]);
    expect(details).toEqual(["4006381333931"]);
    expect(SCAN_EVENT).toBe("wms-scan");
  });
});
