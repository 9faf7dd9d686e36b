// One build of the station application for a whole end-to-end run: building it takes 10 to 20 s
// here (over a minute on a loaded machine), and every browser test file serves the same one.
// Vitest runs this before the test files and hands the folder to them through the environment.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { ROOT } from "./paths.js";

/** The environment variable naming the built folder while a run lasts. */
export const STATION_BUILD_ENV = "QUARLON_E2E_WWW";

/** Builds the station application into a new temporary folder and returns it. */
export function buildStation(): string {
  const wwwDir = mkdtempSync(join(tmpdir(), "quarlon-www-"));
  try {
    execFileSync(process.execPath, [join(ROOT, "tools/build-ui.mjs"), "--out", wwwDir], { cwd: ROOT, stdio: "pipe" });
    return wwwDir;
  } catch (error) {
    rmSync(wwwDir, { recursive: true, force: true });
    throw error;
  }
}

export default function setup(): () => void {
  const wwwDir = buildStation();
  process.env[STATION_BUILD_ENV] = wwwDir;
  return () => rmSync(wwwDir, { recursive: true, force: true });
}
