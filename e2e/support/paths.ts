import { resolve } from "node:path";

export const ROOT = resolve(import.meta.dirname, "../..");
export const BUILD_DIR = process.env.QUARLON_BUILD_DIR ?? resolve(ROOT, "build");
export const EXECUTABLE = resolve(BUILD_DIR, "quarlon_wms");
export const WWW_DIR = resolve(BUILD_DIR, "www");
export const WITH_KEYRING = resolve(ROOT, "native/tests/with-keyring.sh");
