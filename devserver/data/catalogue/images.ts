// Product pictures, drawn instead of downloaded: a coloured tile with the product's initials,
// the same for the same product every time.
import type { Product } from "./catalogue.js";

export const PRODUCT_IMAGE_PATH = "/media/products/";

const COLOURS = ["#2f6f8f", "#8f5a2f", "#3f7f4a", "#7a3f8f", "#8f2f4a", "#5a6b2f", "#2f4a8f", "#8f7a2f"];

function escapeXml(text: string): string {
  return text.replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`);
}

function initialsOf(title: string): string {
  const words = title.split(/[\s-]+/).filter((word) => /^\p{L}/u.test(word));
  return words
    .slice(0, 2)
    .map((word) => word[0].toUpperCase())
    .join("");
}

export function productImagePath(productId: string): string {
  return `${PRODUCT_IMAGE_PATH}${productId}.svg`;
}

export function productImageSvg(product: Product): string {
  let hash = 0;
  for (const c of product.id) hash = (hash * 31 + c.charCodeAt(0)) >>> 0;
  const colour = COLOURS[hash % COLOURS.length];
  return [
    `<svg xmlns="http://www.w3.org/2000/svg" width="160" height="160" viewBox="0 0 160 160">`,
    `<title>${escapeXml(product.title)}</title>`,
    `<rect width="160" height="160" rx="12" fill="${colour}"/>`,
    `<text x="80" y="96" font-family="sans-serif" font-size="56" font-weight="700" fill="#fff" text-anchor="middle">${escapeXml(initialsOf(product.title))}</text>`,
    `</svg>`,
  ].join("");
}
