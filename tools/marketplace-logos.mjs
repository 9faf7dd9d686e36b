// Writes the marketplace and sales-channel logos the order record shows into assets/logos/.
// The list comes from the compiled station modules, so a logo file exists for every entry there.
// A brand that simple-icons carries is drawn on a tile in its brand colour; any other brand gets
// a neutral tile with its initials.
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import * as simpleIcons from "simple-icons";

const TILE = { square: { width: 32, height: 32 }, wide: { width: 96, height: 32 } };
const NEUTRAL = "3F3F46";

function iconFor(file) {
  const slug = file.replace(/\.svg$/, "").replaceAll("-", "");
  return Object.values(simpleIcons).find((icon) => icon.slug === slug);
}

function inkOn(hex) {
  const [r, g, b] = [0, 2, 4].map((i) => parseInt(hex.slice(i, i + 2), 16) / 255);
  return 0.2126 * r + 0.7152 * g + 0.0722 * b > 0.6 ? "#000" : "#fff";
}

function initials(label) {
  const words = label.split(/\s+/).filter(Boolean);
  const letters = words.length > 1 ? words.map((word) => word[0]).join("") : label.slice(0, 2);
  return letters.slice(0, 3).toUpperCase();
}

function escapeXml(text) {
  return text.replace(/[<>&"]/g, (ch) => `&#${ch.charCodeAt(0)};`);
}

export function logoSvg({ label, file, wide }) {
  const { width, height } = wide ? TILE.wide : TILE.square;
  const icon = iconFor(file);
  const fill = icon ? icon.hex : NEUTRAL;
  const tile = `<rect width="${width}" height="${height}" rx="6" fill="#${fill}"/>`;
  const title = `<title>${escapeXml(label)}</title>`;
  const open = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${width} ${height}" width="${width}" height="${height}" role="img">`;
  if (icon) {
    // The 24-unit icon centred with a margin of 6 units in the tile's height.
    const scale = (height - 12) / 24;
    const x = (width - 24 * scale) / 2;
    const glyph = `<path transform="translate(${x} 6) scale(${scale})" fill="${inkOn(fill)}" d="${icon.path}"/>`;
    return `${open}${title}${tile}${glyph}</svg>\n`;
  }
  const text =
    `<text x="50%" y="50%" dy="0.35em" text-anchor="middle" font-family="sans-serif" font-weight="700" font-size="13" fill="#fff">` +
    `${escapeXml(initials(label))}</text>`;
  return `${open}${title}${tile}${text}</svg>\n`;
}

/** Writes one SVG per marketplace and sales channel of the built modules into wwwDir/assets/logos. */
export async function buildMarketplaceLogos(wwwDir) {
  const logic = join(wwwDir, "stations/packing/logic");
  const { MARKETPLACES } = await import(pathToFileURL(join(logic, "marketplace-logo.js")).href);
  const { SALES_CHANNELS } = await import(pathToFileURL(join(logic, "sales-channel.js")).href);
  const dir = join(wwwDir, "assets/logos");
  mkdirSync(dir, { recursive: true });
  for (const logo of [...MARKETPLACES, ...Object.values(SALES_CHANNELS)]) writeFileSync(join(dir, logo.file), logoSvg(logo));
}
