// Test releases: a minisign key made at run time, a TLS certificate for the loopback
// host, and packages made from a built executable with another version stamped in.
import { execFileSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { MANIFEST_NAME } from "./release-host.js";

/** Marks the version slot in the executable: the version follows, NUL-padded to 48 bytes in all. */
const VERSION_MARKER = Buffer.from("\x7fquarlon-version:", "latin1");
const SLOT_LENGTH = 48 - VERSION_MARKER.length;

export interface TestKey {
  secretKey: string;
  /** The public key file's text, as the updater takes it. */
  publicKey: string;
}

export function makeMinisignKey(folder: string, name: string): TestKey {
  const secretKey = join(folder, `${name}.key`);
  const publicKeyFile = join(folder, `${name}.pub`);
  execFileSync("minisign", ["-G", "-W", "-p", publicKeyFile, "-s", secretKey], { stdio: "ignore" });
  return { secretKey, publicKey: readFileSync(publicKeyFile, "utf8") };
}

/** The .minisig text of a file, signed as the release of `version` (the trusted comment names it). */
export function signFile(key: TestKey, file: string, version: string): string {
  const signature = `${file}.minisig`;
  const trustedComment = `file:quarlon_wms version:${version}`;
  execFileSync("minisign", ["-S", "-s", key.secretKey, "-m", file, "-x", signature, "-t", trustedComment], { stdio: "ignore" });
  return readFileSync(signature, "utf8");
}

/** A self-signed certificate for 127.0.0.1; it is its own CA for the client. */
export function makeLoopbackCertificate(folder: string): { key: string; cert: string; certFile: string } {
  const keyFile = join(folder, "tls.key");
  const certFile = join(folder, "tls.crt");
  execFileSync(
    "openssl",
    [
      "req",
      "-x509",
      "-newkey",
      "ec",
      "-pkeyopt",
      "ec_paramgen_curve:prime256v1",
      "-nodes",
      "-days",
      "1",
      "-subj",
      "/CN=127.0.0.1",
      "-addext",
      "subjectAltName=IP:127.0.0.1",
      "-addext",
      "basicConstraints=critical,CA:TRUE",
      "-keyout",
      keyFile,
      "-out",
      certFile,
    ],
    { stdio: "ignore" },
  );
  return { key: readFileSync(keyFile, "utf8"), cert: readFileSync(certFile, "utf8"), certFile };
}

/** `executable` with `version` stamped over the version it carries. */
export function withVersion(executable: Buffer, version: string): Buffer {
  const at = executable.indexOf(VERSION_MARKER);
  if (at < 0 || executable.indexOf(VERSION_MARKER, at + 1) >= 0) throw new Error("no single version stamp");
  const slot = Buffer.alloc(SLOT_LENGTH);
  slot.write(version, "latin1");
  const copy = Buffer.from(executable);
  slot.copy(copy, at + VERSION_MARKER.length);
  return copy;
}

export interface Publication {
  version: string;
  packageName: string;
  packageBytes: Buffer;
  signature: string;
}

/** Writes the package and the manifest that offers it. */
export function publish(folder: string, packageUrl: string, release: Publication): void {
  writeFileSync(join(folder, release.packageName), release.packageBytes);
  const manifest = {
    version: release.version,
    date: "2025-03-01T08:00:00Z",
    notes: `Version ${release.version}`,
    url: packageUrl,
    signature: release.signature,
  };
  writeFileSync(join(folder, MANIFEST_NAME), JSON.stringify(manifest));
}
