// @vitest-environment happy-dom
import { beforeEach, describe, expect, it } from "vitest";
import { DeviceStore } from "../../../core/storage/device-store.js";
import { DEFAULT_SCALE_CONFIG, normalizeConfig, readStoredConfig, SCALE_CONFIG_KEY } from "./scale-config.js";
import { getScaleConfig, setScaleConfig } from "../scale-config-store.js";

describe("normalizeConfig", () => {
  it.each([
    ["baud as text", { baud: "4800" }, { baud: 4800 }],
    ["baud not offered", { baud: 57600 }, { baud: 9600 }],
    ["data bits 7", { dataBits: 7 }, { dataBits: 7 }],
    ["data bits 9", { dataBits: 9 }, { dataBits: 8 }],
    ["stop bits as text", { stopBits: "2" }, { stopBits: 2 }],
    ["stop bits 3", { stopBits: 3 }, { stopBits: 1 }],
    ["parity even", { parity: "even" }, { parity: "even" }],
    ["parity in capitals", { parity: "EVEN" }, { parity: "none" }],
    ["protocol KCP", { protocol: "kern-kcp" }, { protocol: "kern-kcp" }],
    ["unknown protocol", { protocol: "sartorius" }, { protocol: "kern-de-legacy" }],
    ["unit g", { unit: "g" }, { unit: "g" }],
    ["unit lb", { unit: "lb" }, { unit: "kg" }],
    ["command lower case with spaces", { command: "  sir " }, { command: "SIR" }],
    ["command other", { command: "si" }, { command: "SI" }],
    ["command empty", { command: "   " }, { command: "SIR" }],
    ["command not text", { command: 7 }, { command: "SIR" }],
    ["enabled truthy", { enabled: 1 }, { enabled: true }],
    ["enabled falsy", { enabled: "" }, { enabled: false }],
    ["port kept", { port: "/dev/ttyUSB0" }, { port: "/dev/ttyUSB0" }],
    ["port not text", { port: 3 }, { port: "" }],
    ["min load 0", { minLoadG: 0 }, { minLoadG: null }],
    ["min load negative", { minLoadG: -5 }, { minLoadG: null }],
    ["min load empty", { minLoadG: "" }, { minLoadG: null }],
    ["min load not a number", { minLoadG: "abc" }, { minLoadG: null }],
    ["min load rounded", { minLoadG: 40.4 }, { minLoadG: 40 }],
    ["max load half up, as text", { maxLoadG: "23999.5" }, { maxLoadG: 24000 }],
    ["max load rounding to 0", { maxLoadG: 0.4 }, { maxLoadG: null }],
    ["max load infinite", { maxLoadG: Infinity }, { maxLoadG: null }],
    ["calibration date", { calibratedUntil: " 2026-03-31 " }, { calibratedUntil: "2026-03-31" }],
    ["calibration on a day that does not exist", { calibratedUntil: "2025-02-30" }, { calibratedUntil: "" }],
    ["calibration in German form", { calibratedUntil: "31.03.2026" }, { calibratedUntil: "" }],
    ["calibration with one-digit month", { calibratedUntil: "2026-3-31" }, { calibratedUntil: "" }],
    ["schema version overwritten", { schemaVersion: 1 }, { schemaVersion: 2 }],
  ])("%s", (_name, input, expected) => {
    expect(normalizeConfig(input)).toEqual({ ...DEFAULT_SCALE_CONFIG, ...expected });
  });

  it("gives a fresh station no scale", () => {
    for (const input of [undefined, null, "kaputt", [1, 2], {}]) expect(normalizeConfig(input)).toEqual(DEFAULT_SCALE_CONFIG);
    expect(DEFAULT_SCALE_CONFIG).toMatchObject({ enabled: false, port: "", schemaVersion: 2 });
  });
});

describe("readStoredConfig", () => {
  it.each([
    ["first version: KCP was no informed choice", { protocol: "kern-kcp" }, "kern-de-legacy"],
    ["version 1", { schemaVersion: 1, protocol: "kern-kcp" }, "kern-de-legacy"],
    ["version 2 keeps KCP", { schemaVersion: 2, protocol: "kern-kcp" }, "kern-kcp"],
    ["version 2 as text keeps KCP", { schemaVersion: "2", protocol: "kern-kcp" }, "kern-kcp"],
    ["a later version keeps KCP", { schemaVersion: 3, protocol: "kern-kcp" }, "kern-kcp"],
  ])("%s", (_name, stored, protocol) => {
    expect(readStoredConfig(stored).protocol).toBe(protocol);
  });

  it("keeps the rest of a first-version configuration", () => {
    expect(readStoredConfig({ protocol: "kern-kcp", port: "/dev/ttyS0", enabled: true, command: "si" })).toEqual({
      ...DEFAULT_SCALE_CONFIG,
      port: "/dev/ttyS0",
      enabled: true,
      command: "SI",
    });
  });
});

describe("getScaleConfig and setScaleConfig", () => {
  const store = new DeviceStore(
    () => localStorage,
    () => window,
  );
  const stored = () => JSON.parse(localStorage.getItem(SCALE_CONFIG_KEY)!);

  beforeEach(() => localStorage.clear());

  it.each([
    ["absent", null],
    ["no JSON", "{kaputt"],
    ["JSON but no object", "[1,2]"],
    ["JSON null", "null"],
  ])("reads the defaults when the key is %s", (_name, text) => {
    if (text !== null) localStorage.setItem(SCALE_CONFIG_KEY, text);
    expect(getScaleConfig(store)).toEqual(DEFAULT_SCALE_CONFIG);
  });

  it("merges a patch over the stored configuration and writes it normalised as version 2", () => {
    localStorage.setItem(SCALE_CONFIG_KEY, JSON.stringify({ port: "/dev/ttyUSB0", enabled: true, baud: 4800 }));
    const result = setScaleConfig({ command: " sir ", minLoadG: "40.4", baud: "19200" }, store);
    expect(result).toEqual({ ...DEFAULT_SCALE_CONFIG, port: "/dev/ttyUSB0", enabled: true, baud: 19200, minLoadG: 40 });
    expect(stored()).toEqual(result);
    expect(getScaleConfig(store)).toEqual(result);
  });

  it("migrates a first-version KCP entry once it is saved again, and keeps a KCP chosen afterwards", () => {
    localStorage.setItem(SCALE_CONFIG_KEY, JSON.stringify({ protocol: "kern-kcp", port: "/dev/ttyS0" }));
    expect(setScaleConfig({ enabled: true }, store)).toMatchObject({ protocol: "kern-de-legacy", schemaVersion: 2 });
    expect(setScaleConfig({ protocol: "kern-kcp" }, store).protocol).toBe("kern-kcp");
    expect(getScaleConfig(store).protocol).toBe("kern-kcp");
  });

  it("works without a usable store: defaults on read, the merged result on write", () => {
    const broken = new DeviceStore(
      () => {
        throw new Error("SecurityError");
      },
      () => window,
    );
    expect(getScaleConfig(broken)).toEqual(DEFAULT_SCALE_CONFIG);
    expect(setScaleConfig({ port: "/dev/ttyUSB1" }, broken)).toEqual({ ...DEFAULT_SCALE_CONFIG, port: "/dev/ttyUSB1" });
  });
});
