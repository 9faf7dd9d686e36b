import { defineConfig } from "vitest/config";

export default defineConfig({
  test: {
    include: ["ui/**/*.test.ts", "devserver/**/*.test.ts"],
    environment: "node",
  },
});
