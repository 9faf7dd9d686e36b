import { describe, expect, it } from "vitest";
import { DEFAULT_SCALE_CONFIG } from "./logic/scale-config.js";
import { deferred, fakeScaleHost } from "./scale-bridge.fixture.js";
import { startScaleStream } from "./scale-stream.js";

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

function recorder() {
  const frames: string[] = [];
  return { frames, onWeight: (grams: number, stable: boolean) => void frames.push(`${grams}${stable ? "" : " …"}`) };
}

describe("startScaleStream", () => {
  it("starts the host's stream with the configuration's line settings and the channel", async () => {
    const host = fakeScaleHost();
    startScaleStream(
      { ...DEFAULT_SCALE_CONFIG, port: "/dev/ttyUSB0", baud: 4800, dataBits: 7, parity: "even", stopBits: 2, command: "SI", protocol: "kern-kcp", unit: "g" },
      () => {},
      host.bridge,
    );
    startScaleStream({ port: "/dev/ttyS1", baud: 9600 }, () => {}, host.bridge);
    await settle();
    expect(host.commands("start_scale_stream")).toEqual([
      { port: "/dev/ttyUSB0", baud: 4800, dataBits: 7, parity: "even", stopBits: 2, command: "SI", protocol: "kern-kcp", unit: "g", onWeight: "channel 1" },
      {
        port: "/dev/ttyS1",
        baud: 9600,
        dataBits: 8,
        parity: "none",
        stopBits: 1,
        command: "SIR",
        protocol: "kern-de-legacy",
        unit: "kg",
        onWeight: "channel 2",
      },
    ]);
  });

  it("hands every frame on in order: unstable only when it says so, a bare number as stable, anything else dropped", async () => {
    const host = fakeScaleHost();
    const { frames, onWeight } = recorder();
    startScaleStream({ port: "/dev/ttyUSB0", baud: 9600 }, onWeight, host.bridge);
    for (const value of [{ grams: 1234, stable: true }, { grams: 1240, stable: false }, { grams: "1250" }, 900, "1200", null, { grams: "x", stable: true }]) {
      host.push(value);
    }
    expect(frames).toEqual(["1234", "1240 …", "1250", "900", "NaN"]);
  });

  it("stops by the stream id once, and drops frames that arrive after the stop", async () => {
    const host = fakeScaleHost();
    const { frames, onWeight } = recorder();
    const stop = startScaleStream({ port: "/dev/ttyUSB0", baud: 9600 }, onWeight, host.bridge);
    const channel = host.channels[0];
    await settle();
    host.push({ grams: 500, stable: true });
    const first = stop();
    host.push({ grams: 510, stable: true }, channel);
    expect(stop()).toBe(first);
    await first;
    host.push({ grams: 520, stable: true }, channel);
    expect(frames).toEqual(["500"]);
    expect(host.commands("stop_scale_stream")).toEqual([{ streamId: 1 }]);
  });

  it("stops a stream whose start is still under way as soon as its id is known", async () => {
    const host = fakeScaleHost();
    const started = deferred<number>();
    host.answer("start_scale_stream", () => started.promise);
    const stop = startScaleStream({ port: "/dev/ttyUSB0", baud: 9600 }, () => {}, host.bridge);
    const stopped = stop();
    await settle();
    expect(host.commands("stop_scale_stream")).toEqual([]);
    started.resolve(7);
    await stopped;
    expect(host.commands("stop_scale_stream")).toEqual([{ streamId: 7 }]);
  });

  it("swallows a failing start, and its stop then sends nothing", async () => {
    const host = fakeScaleHost();
    host.answer("start_scale_stream", () => {
      throw "data_bits must be 7 or 8";
    });
    const stop = startScaleStream({ port: "/dev/ttyUSB0", baud: 9600, dataBits: 9 }, () => {}, host.bridge);
    await expect(stop()).resolves.toBeUndefined();
    expect(host.commands("stop_scale_stream")).toEqual([]);
  });

  it("swallows a failing stop", async () => {
    const host = fakeScaleHost();
    host.answer("stop_scale_stream", () => {
      throw "Host beendet";
    });
    const stop = startScaleStream({ port: "/dev/ttyUSB0", baud: 9600 }, () => {}, host.bridge);
    await expect(stop()).resolves.toBeUndefined();
  });

  it("starts nothing outside the desktop host and returns a stop that does nothing", async () => {
    const stop = startScaleStream({ port: "/dev/ttyUSB0", baud: 9600 }, () => {}, null);
    await expect(stop()).resolves.toBeUndefined();
  });
});
