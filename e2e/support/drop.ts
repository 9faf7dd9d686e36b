// Drag and drop from another program (drop_source.py): a real XDND drag driven through XTEST.
import { execFile } from "node:child_process";
import { resolve } from "node:path";
import { promisify } from "node:util";

const DROP_SOURCE = resolve(import.meta.dirname, "drop_source.py");

/** Drags `uris` onto the screen point `x`,`y` and drops them; tells whether the target took the drop. */
export async function dropOnScreen(display: string, x: number, y: number, uris: string[]): Promise<"dropped" | "refused"> {
  // Debian's interpreter: it carries the GTK bindings (python3-gi).
  const { stdout } = await promisify(execFile)("/usr/bin/python3", [DROP_SOURCE, String(x), String(y), ...uris], {
    env: { ...process.env, DISPLAY: display },
    timeout: 45_000,
  });
  return stdout.trim() as "dropped" | "refused";
}
