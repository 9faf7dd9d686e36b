// Starts the simulated warehouse server for development and the demo:
//   npx tsx devserver/main.ts [--port N] [--host ADDR] [--www DIR]
// Environment: DEVSERVER_PORT, DEVSERVER_HOST, DEVSERVER_WWW, DEVSERVER_DEMO_PASSWORD,
// DEVSERVER_TOTP_SECRET (see devserver/README.md).
import { existsSync } from "node:fs";
import { join } from "node:path";
import { parseArgs } from "node:util";
import { DEFAULT_HOST, DEFAULT_PORT, DEFAULT_WWW_DIR, startDevServer } from "./server.js";

const { values } = parseArgs({
  options: { port: { type: "string" }, host: { type: "string" }, www: { type: "string" } },
});
const env = process.env;
const portText = values.port ?? env.DEVSERVER_PORT ?? String(DEFAULT_PORT);
const port = Number(portText);
if (!Number.isInteger(port) || port < 0 || port > 65535) {
  console.error(`devserver: invalid port "${portText}"`);
  process.exit(2);
}
const wwwDir = values.www ?? env.DEVSERVER_WWW ?? DEFAULT_WWW_DIR;
if (!existsSync(join(wwwDir, "index.html"))) {
  console.warn(`devserver: ${wwwDir} has no index.html yet — build it with: node tools/build-ui.mjs`);
}

const server = await startDevServer({
  port,
  host: values.host ?? env.DEVSERVER_HOST ?? DEFAULT_HOST,
  wwwDir,
  demoPassword: env.DEVSERVER_DEMO_PASSWORD || undefined,
  totpSecret: env.DEVSERVER_TOTP_SECRET || undefined,
});
console.log(`Quarlon WMS devserver: ${server.url}`);

for (const signal of ["SIGINT", "SIGTERM"] as const) {
  process.once(signal, () => void server.close().then(() => process.exit(0)));
}
