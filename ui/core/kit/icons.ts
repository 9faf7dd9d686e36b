import { h } from "./dom.js";

// 16×16 line icons drawn in the current text colour. The markup is fixed here, never built from data.
const ICON_PATHS = new Map<string, string>([
  ["pack", '<path d="M2.5 5 8 2.5 13.5 5v6L8 13.5 2.5 11z"/><path d="M2.5 5 8 7.5 13.5 5M8 7.5v6"/>'],
  ["picking", '<path d="M1.5 2.5h2l1.8 7.5h7L14 5H4.3"/><circle cx="6.5" cy="13" r="1"/><circle cx="11.5" cy="13" r="1"/>'],
  ["orders", '<rect x="3" y="2" width="10" height="12" rx="1.5"/><path d="M5.5 5.5h5M5.5 8h5M5.5 10.5h3"/>'],
  ["returns-cases", '<path d="M2.5 6.5h11v7h-11z"/><path d="M2.5 6.5 4 3h8l1.5 3.5"/><path d="M10 10H6.5M8 8.5 6.5 10 8 11.5"/>'],
  ["returns", '<path d="M6 3.5 3 6.5l3 3"/><path d="M3 6.5h6.5a3.5 3.5 0 0 1 0 7H7"/>'],
  ["issues", '<path d="M8 2.5 14 13H2z"/><path d="M8 6.5v3M8 11.5v.01"/>'],
  ["status", '<path d="M1.5 8h3L6 4l3 8 1.5-4h4"/>'],
  ["inbound", '<path d="M8 2v7M5 6l3 3 3-3"/><path d="M2.5 10v3.5h11V10"/>'],
  ["transfer", '<path d="M2.5 5.5h10M10 3l2.5 2.5L10 8"/><path d="M13.5 10.5h-10M6 8l-2.5 2.5L6 13"/>'],
  ["count", '<path d="M6 2.5 5 13.5M11 2.5l-1 11M2.5 6h11M2 10.5h11"/>'],
  ["produkt", '<circle cx="7" cy="7" r="4.5"/><path d="m10.5 10.5 3 3"/>'],
  ["loadunits", '<rect x="3" y="2.5" width="10" height="7" rx="1"/><path d="M1.5 11.5h13M3 11.5v2M8 11.5v2M13 11.5v2"/>'],
  ["marktplatz", '<path d="M2.5 6.5v7h11v-7"/><path d="M1.5 6.5 3 2.5h10l1.5 4z"/><path d="M6.5 13.5v-4h3v4"/>'],
  ["vermessen", '<rect x="1.5" y="5" width="13" height="6" rx="1"/><path d="M4.5 5v2.5M7 5v1.5M9.5 5v2.5M12 5v1.5"/>'],
  ["printer", '<path d="M4.5 6V2.5h7V6"/><rect x="2" y="6" width="12" height="5.5" rx="1"/><path d="M4.5 9.5h7v4h-7z"/>'],
  ["scale", '<path d="M2 13.5h12M3.5 13.5 5 7h6l1.5 6.5"/><circle cx="8" cy="4" r="1.5"/>'],
  ["packmittel", '<path d="M2.5 6.5h11v7h-11z"/><path d="M2.5 6.5 1 3.5h5l2 3 2-3h5l-1.5 3"/>'],
  ["beileger", '<path d="M4 1.5h5.5l3 3v10H4z"/><path d="M9.5 1.5v3h3M6 8h4.5M6 10.5h4.5"/>'],
  [
    "zustaende",
    '<rect x="1.5" y="2.5" width="13" height="4.5" rx="2.25"/><circle cx="12.2" cy="4.75" r="1"/><rect x="1.5" y="9" width="13" height="4.5" rx="2.25"/><circle cx="3.8" cy="11.25" r="1"/>',
  ],
  ["menu", '<path d="M2.5 4h11M2.5 8h11M2.5 12h11"/>'],
  ["station", '<rect x="2" y="2.5" width="12" height="8" rx="1"/><path d="M6 13.5h4M8 10.5v3"/>'],
  ["journal", '<path d="M3 3.5a1 1 0 0 1 1-1h8.5v11H4a1 1 0 0 1-1-1z"/><path d="M3 12.5a1 1 0 0 1 1-1h8.5M6 5.5h4"/>'],
  ["copy", '<rect x="5.5" y="5.5" width="8" height="8" rx="1.5"/><path d="M10.5 5.5v-2a1 1 0 0 0-1-1h-6a1 1 0 0 0-1 1v6a1 1 0 0 0 1 1h2"/>'],
  ["check", '<path d="m3 8.5 3 3 7-7"/>'],
]);

export const ICON_NAMES: readonly string[] = [...ICON_PATHS.keys()];

export function hasIcon(name: string): boolean {
  return ICON_PATHS.has(name);
}

/** The icon's SVG markup; an unknown name yields the "orders" icon. */
export function iconSvg(name: string): string {
  const paths = ICON_PATHS.get(name) ?? ICON_PATHS.get("orders")!;
  return `<svg class="icon" viewBox="0 0 16 16" width="16" height="16" fill="none" stroke="currentColor" stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round" aria-hidden="true" focusable="false">${paths}</svg>`;
}

/** The icon wrapped in an element, ready to place. */
export function icon(name: string): HTMLSpanElement {
  return h("span", { class: "icon-box", html: iconSvg(name) });
}
