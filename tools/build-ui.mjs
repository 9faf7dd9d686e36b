// Builds the station application into one folder that mirrors the served URL space:
//   /index.html            the start document (ui/assets/index.html)
//   /assets/...            style sheet (the rest of ui/assets), the generated symbol fonts' style
//                          sheet and the marketplace logos
//   /<module>/....js       every ui/ TypeScript module, compiled by tsc one file each
//   /vendor/...            the QR encoder, the Figtree fonts and the symbol fonts cut to what the texts use
// Usage: node tools/build-ui.mjs [--out DIR]   (default build/www)
import { execFileSync } from "node:child_process";
import { cpSync, mkdirSync, rmSync, readdirSync, statSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { buildMarketplaceLogos } from "./marketplace-logos.mjs";
import { buildSymbolFonts } from "./symbol-fonts.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const outArg = process.argv.indexOf("--out");
const out = resolve(outArg > 0 ? process.argv[outArg + 1] : join(root, "build/www"));

rmSync(out, { recursive: true, force: true });
mkdirSync(out, { recursive: true });

const tsc = join(root, "node_modules/typescript/bin/tsc");
execFileSync(process.execPath, [tsc, "-p", join(root, "ui/tsconfig.json"), "--outDir", out], { stdio: "inherit" });

const assets = join(root, "ui/assets");
for (const name of readdirSync(assets)) {
  const from = join(assets, name);
  const to = name === "index.html" ? join(out, "index.html") : join(out, "assets", name);
  cpSync(from, to, { recursive: statSync(from).isDirectory() });
}

const vendor = [
  ["node_modules/qrcode-generator/dist/qrcode.mjs", "vendor/qrcode.mjs"],
  ["node_modules/@fontsource-variable/figtree/files/figtree-latin-wght-normal.woff2", "vendor/fonts/figtree-latin-wght-normal.woff2"],
  ["node_modules/@fontsource-variable/figtree/files/figtree-latin-ext-wght-normal.woff2", "vendor/fonts/figtree-latin-ext-wght-normal.woff2"],
];
for (const [from, to] of vendor) {
  mkdirSync(dirname(join(out, to)), { recursive: true });
  cpSync(join(root, from), join(out, to));
}

await buildSymbolFonts(root, out);
await buildMarketplaceLogos(out);
