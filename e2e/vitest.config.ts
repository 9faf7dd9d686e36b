import { defineConfig } from "vitest/config";

// End-to-end tests start real processes (devserver, Chromium, Xvfb, the executable):
// one file at a time, generous time-outs.
export default defineConfig({
  test: {
    include: ["e2e/**/*.e2e.ts"],
    // The station application is built once per run, before the first file.
    globalSetup: ["e2e/support/station-build.ts"],
    testTimeout: 60_000,
    hookTimeout: 60_000,
    fileParallelism: false,
    pool: "forks",
  },
});
