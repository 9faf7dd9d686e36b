// The real executable under Xvfb against an HTTPS test release host: a manual check
// finds the offer, the package installs, and the program comes back as the new version.
// Packages that are badly signed, signed by another key, truncated or older are refused.
import { execFileSync } from "node:child_process";
import { chmodSync, copyFileSync, existsSync, mkdtempSync, readFileSync, readlinkSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { startReleaseHost, type ReleaseHost } from "../../devserver/releases/release-host.js";
import { makeLoopbackCertificate, makeMinisignKey, publish, signFile, withVersion, type TestKey } from "../../devserver/releases/test-release.js";
import { EXECUTABLE } from "../support/paths.js";
import { waitFor } from "../support/processes.js";
import { DesktopSession } from "../support/webdriver.js";
import { startXvfb, type Xvfb } from "../support/xvfb.js";

const NEW_VERSION = "9.0.0";

let xvfb: Xvfb;
let releases: ReleaseHost;
let folder: string;
let releaseFolder: string;
let installed: string;
let maker: TestKey;
let other: TestKey;
let certFile: string;
const built = readFileSync(EXECUTABLE);

beforeAll(async () => {
  folder = mkdtempSync(join(tmpdir(), "quarlon-update-e2e-"));
  releaseFolder = mkdtempSync(join(folder, "releases-"));
  installed = join(mkdtempSync(join(folder, "app-")), "quarlon_wms");
  copyFileSync(EXECUTABLE, installed);
  chmodSync(installed, 0o755);
  maker = makeMinisignKey(folder, "maker");
  other = makeMinisignKey(folder, "other");
  const tls = makeLoopbackCertificate(folder);
  certFile = tls.certFile;
  releases = await startReleaseHost({ folder: releaseFolder, tls });
  xvfb = await startXvfb();
});
afterAll(async () => {
  await xvfb?.stop();
  await releases?.close();
  if (folder) rmSync(folder, { recursive: true, force: true });
});

/** Signs `signed` and publishes `served` under it (they differ only for broken packages). */
function publishRelease(version: string, signed: Buffer, served: Buffer, key: TestKey = maker): void {
  const signedFile = join(folder, "signed-package");
  writeFileSync(signedFile, signed);
  const packageName = `quarlon_wms-${version}`;
  publish(releaseFolder, releases.fileUrl(packageName), { version, packageName, packageBytes: served, signature: signFile(key, signedFile, version) });
}

const reportedVersion = () => execFileSync(installed, ["--version"], { encoding: "utf8" }).trim();

async function startStation(): Promise<DesktopSession> {
  return DesktopSession.start({
    display: xvfb.display,
    executable: installed,
    env: {
      QUARLON_TEST_UPDATE_MANIFEST_URL: `${releases.url}/releases/latest.json`,
      QUARLON_TEST_UPDATE_PUBLIC_KEY: maker.publicKey,
      QUARLON_TEST_UPDATE_CA_FILE: certFile,
    },
  });
}

interface InstallOutcome {
  offer: { rid: number; version: string; currentVersion: string; available: boolean } | null;
  error?: string;
  events: { event: string; data?: { contentLength?: number; chunkLength?: number } }[];
}

/** The manual check and the install, as the station's dialog drives them. */
const CHECK_AND_INSTALL = `
  const updater = window.__QUARLON__.updater;
  const offer = await updater.check();
  const events = [];
  if (!offer) return { offer, events };
  const channel = window.__QUARLON__.createChannel((event) => events.push(event));
  try {
    await updater.downloadAndInstall(offer.rid, channel);
    return { offer, events };
  } catch (error) {
    return { offer, events, error: String(error) };
  }`;

/** A process that has ended but was not yet collected by its parent counts as ended. */
function isRunning(pid: number): boolean {
  const stat = `/proc/${pid}/stat`;
  return existsSync(stat) && !/^\d+ \(.*\) Z/.test(readFileSync(stat, "utf8"));
}

describe("updates of the desktop program", () => {
  it("refuses bad, foreign, truncated and older packages and keeps the running version", async () => {
    const good = withVersion(built, NEW_VERSION);
    const tampered = Buffer.from(good);
    tampered[tampered.length >> 1] ^= 0x20;
    const older = withVersion(built, "0.0.1");
    const cases: [string, () => void, string][] = [
      ["bad signature", () => publishRelease(NEW_VERSION, good, tampered), "signature does not match"],
      ["other key", () => publishRelease(NEW_VERSION, good, good, other), "signed with key"],
      ["truncated", () => publishRelease(NEW_VERSION, good, good.subarray(0, good.length >> 1)), "signature does not match"],
      ["older signed package", () => publishRelease(NEW_VERSION, older, older), "das Paket enthält Version 0.0.1"],
    ];
    const before = reportedVersion();
    const session = await startStation();
    try {
      const running = await session.run<string>("return window.__QUARLON__.version;");
      for (const [name, arrange, refusal] of cases) {
        arrange();
        const outcome = await session.run<InstallOutcome>(CHECK_AND_INSTALL);
        expect(outcome.offer?.version, name).toBe(NEW_VERSION);
        expect(outcome.error, name).toContain(refusal);
        expect(reportedVersion(), name).toBe(before);
      }
      expect(await session.run<string>("return window.__QUARLON__.version;")).toBe(running);
    } finally {
      await session.close();
    }
  }, 120_000);

  it("finds the offer, installs it with progress and restarts as the new version", async () => {
    const good = withVersion(built, NEW_VERSION);
    publishRelease(NEW_VERSION, good, good);
    const session = await startStation();
    try {
      const outcome = await session.run<InstallOutcome>(CHECK_AND_INSTALL);
      expect(outcome.error).toBeUndefined();
      expect(outcome.offer).toMatchObject({ version: NEW_VERSION, available: true });
      expect(outcome.offer?.currentVersion).not.toBe(NEW_VERSION);
      const [started, ...rest] = outcome.events;
      expect(started).toEqual({ event: "Started", data: { contentLength: good.length } });
      expect(rest.at(-1)).toEqual({ event: "Finished" });
      const downloaded = rest.slice(0, -1).reduce((sum, e) => sum + (e.data?.chunkLength ?? 0), 0);
      expect(downloaded).toBe(good.length);
      expect(reportedVersion()).toBe(`Quarlon WMS ${NEW_VERSION}`);

      // The restart replaces the running program by the installed file, in the same process.
      const host = session.programPids().find((pid) => readFileSync(`/proc/${pid}/comm`, "utf8").trim() === "quarlon_wms")!;
      expect(readlinkSync(`/proc/${host}/exe`)).toMatch(/\(deleted\)$/);
      await session.run("await window.__QUARLON__.updater.restart(); return true;").catch(() => undefined);
      await waitFor("the restarted program", async () => (readlinkSync(`/proc/${host}/exe`) === installed ? true : undefined));

      // Started again, the station reports the new version. The driver lost the re-executed
      // program, so it is ended here: one instance per session would send a second start to it.
      process.kill(host, "SIGTERM");
      await waitFor("the restarted program to end", async () => (isRunning(host) ? undefined : true));
      await session.restart();
      expect(await session.run<string>("return window.__QUARLON__.version;")).toBe(NEW_VERSION);
    } finally {
      await session.close();
    }
  }, 120_000);
});
