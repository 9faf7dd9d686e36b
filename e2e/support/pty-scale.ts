// A postal scale on a pseudo-terminal (pty_scale.py), for the desktop tests and benchmarks:
// its port is handed to the program through QUARLON_EXTRA_SERIAL_PORTS.
import { resolve } from "node:path";
import { createInterface } from "node:readline";
import { startProcess, stopProcess } from "./processes.js";

export interface PtyScaleOptions {
  protocol?: "kern-de-legacy" | "kern-kcp";
  /** The unit written on the line. */
  unit?: "kg" | "g";
  intervalMs?: number;
  /** Every line carries 1 g more than the one before, so that lines can be told apart. */
  countUp?: boolean;
  /** Called with the weight of each line and the wall-clock time (ns) its last byte was written. */
  onWrite?: (grams: number, writtenNs: bigint) => void;
}

export interface PtyScale {
  /** Device path of the port side. */
  port: string;
  /** The reading the scale sends from now on. */
  setReading(grams: number, stable?: boolean): void;
  stop(): Promise<void>;
}

const HELPER = resolve(import.meta.dirname, "pty_scale.py");

export async function startPtyScale({
  protocol = "kern-de-legacy",
  unit = "kg",
  intervalMs = 100,
  countUp = false,
  onWrite,
}: PtyScaleOptions = {}): Promise<PtyScale> {
  const args = [HELPER, "--protocol", protocol, "--unit", unit, "--interval-ms", String(intervalMs)];
  if (countUp) args.push("--count-up");
  if (onWrite) args.push("--log-writes");
  const child = startProcess("python3", args, { stdio: ["pipe", "pipe", "inherit"] });
  const lines = createInterface({ input: child.stdout! });
  const port = await new Promise<string>((resolvePort, reject) => {
    lines.once("line", resolvePort);
    child.once("exit", (code) => reject(new Error(`pty_scale.py ended with ${code}`)));
  });
  lines.on("line", (line) => {
    const [grams, writtenNs] = line.split(" ");
    onWrite?.(Number(grams), BigInt(writtenNs));
  });
  return {
    port,
    setReading(grams, stable = true) {
      child.stdin!.write(stable ? `${grams}\n` : `${grams} unstable\n`);
    },
    async stop() {
      child.stdin!.end();
      await stopProcess(child);
    },
  };
}
