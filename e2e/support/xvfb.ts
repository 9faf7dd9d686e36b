import { execFile } from "node:child_process";
import { promisify } from "node:util";
import { startProcess, stopProcess } from "./processes.js";

export interface Xvfb {
  display: string;
  stop(): Promise<void>;
}

/** A private X server; Xvfb picks a free display number and reports it on fd 3. */
export async function startXvfb(): Promise<Xvfb> {
  const child = startProcess("Xvfb", ["-displayfd", "3", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"], {
    stdio: ["ignore", "ignore", "pipe", "pipe"],
  });
  const display = await new Promise<string>((resolve, reject) => {
    let text = "";
    child.stdio[3]!.on("data", (chunk: Buffer) => {
      text += chunk.toString();
      if (text.includes("\n")) resolve(`:${text.trim()}`);
    });
    child.once("exit", (code) => reject(new Error(`Xvfb ended with ${code}`)));
  });
  return { display, stop: () => stopProcess(child) };
}

export interface WindowInfo {
  title: string;
  width: number;
  height: number;
}

/** Top-level windows that carry a title, as the X server sees them. */
export async function listWindows(display: string): Promise<WindowInfo[]> {
  const { stdout } = await promisify(execFile)("xwininfo", ["-root", "-tree"], { env: { ...process.env, DISPLAY: display } });
  const windows: WindowInfo[] = [];
  for (const match of stdout.matchAll(/0x[0-9a-f]+ "([^"]*)": \([^)]*\)\s+(\d+)x(\d+)/g)) {
    windows.push({ title: match[1], width: Number(match[2]), height: Number(match[3]) });
  }
  return windows;
}
