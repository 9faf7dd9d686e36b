import { describe, expect, it } from "vitest";
import { fakeScaleHost, type CommandAnswer } from "./scale-bridge.fixture.js";
import { autoDetectScale, listSerialPorts, requestSerialPorts, stopScaleStream } from "./scale-host.js";

describe("serial ports", () => {
  it("reads entries by name, and accepts plain text and port_name", async () => {
    const host = fakeScaleHost();
    host.answer("list_serial_ports", () => [{ name: "/dev/ttyUSB0" }, "/dev/ttyS0", { port_name: "/dev/ttyACM0" }, { name: "" }, { path: "/dev/x" }, 7]);
    expect(await listSerialPorts(host.bridge)).toEqual([{ name: "/dev/ttyUSB0" }, { name: "/dev/ttyS0" }, { name: "/dev/ttyACM0" }]);
  });

  it.each<[string, CommandAnswer | null]>([
    ["outside the host", null],
    ["a result that is no list", () => ({ name: "/dev/ttyUSB0" })],
    [
      "a failing call",
      () => {
        throw "Befehl fehlt";
      },
    ],
  ])("gives an empty list for %s", async (_name, answer) => {
    const host = fakeScaleHost();
    if (answer) host.answer("list_serial_ports", answer);
    expect(await listSerialPorts(answer === null ? null : host.bridge)).toEqual([]);
  });

  it("lets the view see a failing call as an error with the host's text", async () => {
    const host = fakeScaleHost();
    host.answer("list_serial_ports", () => {
      throw "Ports nicht lesbar";
    });
    await expect(requestSerialPorts(host.bridge)).rejects.toThrow("Ports nicht lesbar");
  });
});

describe("autoDetectScale", () => {
  it("returns the host's finding, null when nothing was heard, and null outside the host", async () => {
    const host = fakeScaleHost();
    const found = { port: "/dev/ttyUSB0", baud: 9600, protocol: "kern-de-legacy", unit: "kg", unitDetected: true };
    host.answer("auto_detect_scale", () => found);
    expect(await autoDetectScale(host.bridge)).toEqual(found);
    host.answer("auto_detect_scale", () => null);
    expect(await autoDetectScale(host.bridge)).toBeNull();
    expect(await autoDetectScale(null)).toBeNull();
  });

  it("passes a failure on to the caller", async () => {
    const host = fakeScaleHost();
    host.answer("auto_detect_scale", () => {
      throw "Serielle Ports konnten nicht aufgezählt werden";
    });
    await expect(autoDetectScale(host.bridge)).rejects.toThrow("Serielle Ports konnten nicht aufgezählt werden");
  });
});

describe("stopScaleStream", () => {
  it("stops one stream by id, or whatever runs without an id, and swallows failures", async () => {
    const host = fakeScaleHost();
    await stopScaleStream(3, host.bridge);
    await stopScaleStream(undefined, host.bridge);
    host.answer("stop_scale_stream", () => {
      throw "kaputt";
    });
    await expect(stopScaleStream(4, host.bridge)).resolves.toBeUndefined();
    expect(host.commands("stop_scale_stream")).toEqual([{ streamId: 3 }, {}, { streamId: 4 }]);
    await expect(stopScaleStream(5, null)).resolves.toBeUndefined();
  });
});
