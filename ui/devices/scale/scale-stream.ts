// The live weight from the host: one stream per call, its frames on a streaming channel. The
// stop function can be called at any time, also before the host has answered the start, and
// no frame reaches the caller after it.
import { hostBridge, type HostBridge } from "../../core/host.js";
import type { Release } from "../../core/kit/logic/release.js";
import { DEFAULT_COMMAND, type ScaleConfig } from "./logic/scale-config.js";
import { stopScaleStream } from "./scale-host.js";

/** One reading as the host sends it. */
export interface ScaleFrame {
  grams: number;
  stable: boolean;
}

export type ScaleStreamSettings = Pick<ScaleConfig, "port" | "baud"> &
  Partial<Pick<ScaleConfig, "dataBits" | "parity" | "stopBits" | "command" | "protocol" | "unit">>;

export type WeightCallback = (grams: number, stable: boolean) => void;

/**
 * Starts a stream with the configuration's line settings, also when the scale is not enabled.
 * A failing start is swallowed: the packer can always type the weight. The release stops the
 * stream once; its promise (the same for later calls) settles when the host has stopped it, and
 * never fails.
 */
export function startScaleStream(settings: ScaleStreamSettings, onWeight: WeightCallback, bridge: HostBridge | null = hostBridge()): Release {
  if (!bridge) return () => Promise.resolve();

  let stopped = false;
  const channel = bridge.createChannel<unknown>((message) => {
    if (stopped) return;
    const frame = readFrame(message);
    if (frame) onWeight(frame.grams, frame.stable);
  });
  const streamId: Promise<number | null> = bridge
    .invoke<unknown>("start_scale_stream", {
      port: settings.port,
      baud: settings.baud,
      dataBits: settings.dataBits ?? 8,
      parity: settings.parity ?? "none",
      stopBits: settings.stopBits ?? 1,
      command: settings.command ?? DEFAULT_COMMAND,
      protocol: settings.protocol ?? "kern-de-legacy",
      unit: settings.unit ?? "kg",
      onWeight: channel,
    })
    .then(
      (id) => (typeof id === "number" ? id : null),
      () => null,
    );

  let stopping: Promise<void> | null = null;
  return () => {
    if (!stopping) {
      stopped = true;
      // The host keeps its channels; letting go of the callback frees whatever it holds.
      channel.onmessage = () => {};
      stopping = streamId.then((id) => (id === null ? undefined : stopScaleStream(id, bridge)));
    }
    return stopping;
  };
}

/** An object is a frame (unstable only when it says so); a bare number is a stable reading. */
function readFrame(message: unknown): ScaleFrame | null {
  if (typeof message === "number") return { grams: message, stable: true };
  if (typeof message !== "object" || message === null) return null;
  const { grams, stable } = message as { grams?: unknown; stable?: unknown };
  return { grams: Number(grams), stable: stable !== false };
}
