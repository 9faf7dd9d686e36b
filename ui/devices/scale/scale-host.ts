// The host's scale commands for listing ports, finding a sending scale and stopping a stream.
// Outside the desktop host (browser mode) there is no serial port and no scale.
import { asError } from "../../core/error-text.js";
import { hostBridge, type HostBridge } from "../../core/host.js";
import type { ScaleProtocol, ScaleUnit } from "./logic/scale-config.js";

export interface SerialPortInfo {
  /** The operating system's device path, later passed back as `port`. */
  name: string;
}

export interface DetectedScale {
  port: string;
  baud: number;
  protocol: ScaleProtocol;
  unit: ScaleUnit;
  /** False when the unit could not be seen on the line and "kg" was assumed. */
  unitDetected: boolean;
}

/** The serial ports; fails when the host cannot be asked. Entries without a name are left out. */
export async function requestSerialPorts(bridge: HostBridge | null = hostBridge()): Promise<SerialPortInfo[]> {
  if (!bridge) return [];
  let answer: unknown;
  try {
    answer = await bridge.invoke("list_serial_ports");
  } catch (error) {
    throw asError(error);
  }
  if (!Array.isArray(answer)) return [];
  return answer
    .map(portName)
    .filter((name) => name !== "")
    .map((name) => ({ name }));
}

/** The serial ports; an empty list outside the host or on any failure. */
export async function listSerialPorts(bridge: HostBridge | null = hostBridge()): Promise<SerialPortInfo[]> {
  try {
    return await requestSerialPorts(bridge);
  } catch {
    return [];
  }
}

/** Listens on every port for a sending scale; null outside the host or when none was heard. Failures reach the caller. */
export async function autoDetectScale(bridge: HostBridge | null = hostBridge()): Promise<DetectedScale | null> {
  if (!bridge) return null;
  try {
    return (await bridge.invoke<DetectedScale | null>("auto_detect_scale")) ?? null;
  } catch (error) {
    throw asError(error);
  }
}

/** Stops the stream with this id, or without an id whatever stream runs. Failures are swallowed. */
export async function stopScaleStream(streamId?: number, bridge: HostBridge | null = hostBridge()): Promise<void> {
  if (!bridge) return;
  try {
    await bridge.invoke("stop_scale_stream", streamId === undefined ? {} : { streamId });
  } catch {
    // Nothing left to stop, or the host is going away: either way no stream feeds this view.
  }
}

/** A port entry is read by its `name`; plain text and a `port_name` member are accepted too. */
function portName(entry: unknown): string {
  if (typeof entry === "string") return entry;
  if (typeof entry !== "object" || entry === null) return "";
  const { name, port_name: legacyName } = entry as { name?: unknown; port_name?: unknown };
  if (typeof name === "string") return name;
  return typeof legacyName === "string" ? legacyName : "";
}
