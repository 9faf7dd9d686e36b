import { resolve } from "node:path";

export const ROOT = resolve(import.meta.dirname, "../..");
export const BUILD_DIR = process.env.QUARLON_BUILD_DIR ?? resolve(ROOT, "build");
export const EXECUTABLE = resolve(BUILD_DIR, "quarlon_wms");
export const WWW_DIR = resolve(BUILD_DIR, "www");
export const WITH_KEYRING = resolve(ROOT, "native/tests/with-keyring.sh");
export const MAIN_THREAD_PROBE = resolve(BUILD_DIR, "native/tests/libmain_thread_probe.so");
