// A cupsd of the test's own: configuration, spool, logs and the queues' output files in one
// temporary folder, listening on a free loopback port. The program under test reaches it through
// the environment in `env`. Configuration and PPD are the ones the native printing tests use.
import { execFile } from "node:child_process";
import { chmod, mkdir, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";
import { ROOT } from "./paths.js";
import { freePort, startProcess, stopProcess, waitFor } from "./processes.js";

const CUPS_FIXTURES = join(ROOT, "native/tests/fixtures/cups");
/** The request CUPS ships with ipptool: the finished jobs of a printer with id, state and name. */
const COMPLETED_JOBS_REQUEST = "/usr/share/cups/ipptool/get-completed-jobs.test";

export interface CupsJob {
  id: number;
  /** The IPP job-state keyword: "completed", "canceled" or "aborted". */
  state: string;
  title: string;
}

export interface PrivateCupsd {
  /** Environment for CUPS clients of this daemon (the program, lpadmin, ipptool). */
  env: Record<string, string | undefined>;
  /** Adds a queue whose device is the file `outputFile(name)`; documents reach it unconverted. */
  addQueue(name: string, options?: { isDefault?: boolean }): Promise<void>;
  outputFile(queue: string): string;
  /** The finished jobs of `queue`, oldest first. */
  completedJobs(queue: string): Promise<CupsJob[]>;
  /** Stops the daemon and removes its folder. */
  stop(): Promise<void>;
}

const run = promisify(execFile);

export async function startCupsd(): Promise<PrivateCupsd> {
  const root = await mkdtemp(join(tmpdir(), "quarlon-cupsd-"));
  const at = (name: string) => join(root, name);
  // Filters run as the unprivileged user "lp": they must pass through the folder, read the spool
  // and write the output files.
  await chmod(root, 0o711);
  for (const folder of ["conf", "spool", "cache", "state", "tmp", "log", "out"]) await mkdir(at(folder));
  await chmod(at("tmp"), 0o1777);
  await chmod(at("out"), 0o1777);

  const port = await freePort();
  const sharedConf = await readFile(join(CUPS_FIXTURES, "cupsd.conf"), "utf8");
  await writeFile(at("conf/cupsd.conf"), `Listen 127.0.0.1:${port}\n${sharedConf}`);
  await writeFile(
    at("conf/cups-files.conf"),
    [
      "FileDevice Yes",
      `ServerRoot ${at("conf")}`,
      `RequestRoot ${at("spool")}`,
      `CacheDir ${at("cache")}`,
      `StateDir ${at("state")}`,
      `TempDir ${at("tmp")}`,
      `ErrorLog ${at("log")}/error_log`,
      `AccessLog ${at("log")}/access_log`,
      `PageLog ${at("log")}/page_log`,
      `Printcap ${at("state")}/printcap`,
      "",
    ].join("\n"),
  );

  const daemon = startProcess("cupsd", ["-f", "-c", at("conf/cupsd.conf"), "-s", at("conf/cups-files.conf")]);
  const server = `127.0.0.1:${port}`;
  // CUPS_SERVERROOT keeps the system's client.conf and lpoptions out; PRINTER and LPDEST must not
  // pick a destination of the machine.
  const env = { CUPS_SERVER: server, CUPS_SERVERROOT: at("conf"), PRINTER: undefined, LPDEST: undefined };
  const toolEnv = () => {
    const merged: NodeJS.ProcessEnv = { ...process.env, ...env };
    for (const [key, value] of Object.entries(merged)) if (value === undefined) delete merged[key];
    return merged;
  };
  const stop = async () => {
    await stopProcess(daemon);
    await rm(root, { recursive: true, force: true });
  };

  try {
    await waitFor(`cupsd (see ${at("log")}/error_log)`, async () => {
      if (daemon.exitCode !== null) throw new Error("cupsd ended");
      await fetch(`http://${server}/`);
      return true;
    });
  } catch (error) {
    const log = await readFile(at("log/error_log"), "utf8").catch(() => "");
    await stop();
    throw new Error(`${(error as Error).message}\n${log}`);
  }

  return {
    env,
    outputFile: (queue) => join(at("out"), queue),
    async addQueue(name, { isDefault = false } = {}) {
      const ppd = join(CUPS_FIXTURES, "passthrough.ppd");
      await run("lpadmin", ["-p", name, "-E", "-v", `file://${join(at("out"), name)}`, "-P", ppd], { env: toolEnv() });
      if (isDefault) await run("lpadmin", ["-d", name], { env: toolEnv() });
    },
    async completedJobs(queue) {
      const { stdout } = await run("ipptool", ["-c", `ipp://${server}/printers/${queue}`, COMPLETED_JOBS_REQUEST], { env: toolEnv() });
      return parseJobsCsv(stdout);
    },
    stop,
  };
}

/** ipptool's CSV: a header naming the displayed attributes, then one line per job. */
function parseJobsCsv(csv: string): CupsJob[] {
  const [header, ...rows] = csv.split("\n").filter((line) => line.trim() !== "");
  if (!header) return [];
  const columns = splitCsvLine(header);
  return rows
    .map((row) => Object.fromEntries(splitCsvLine(row).map((value, index) => [columns[index], value])))
    .map((job) => ({ id: Number(job["job-id"]), state: job["job-state"] ?? "", title: job["job-name"] ?? "" }))
    .sort((a, b) => a.id - b.id);
}

/** One CSV line; a quoted value may hold commas and doubled quotes. */
function splitCsvLine(line: string): string[] {
  const values: string[] = [];
  let value = "";
  let quoted = false;
  for (let i = 0; i < line.length; i++) {
    const char = line[i];
    if (quoted && char === '"' && line[i + 1] === '"') {
      value += '"';
      i++;
    } else if (char === '"') {
      quoted = !quoted;
    } else if (char === "," && !quoted) {
      values.push(value);
      value = "";
    } else {
      value += char;
    }
  }
  values.push(value);
  return values;
}
