// Fixed vector glyphs of the shell, drawn in the current text colour; never built from data.

const svg = (size: number, body: string) =>
  `<svg viewBox="0 0 16 16" width="${size}" height="${size}" fill="none" stroke="currentColor" stroke-width="1.3" stroke-linecap="round" stroke-linejoin="round" aria-hidden="true" focusable="false">${body}</svg>`;

export const GLYPH_MINIMIZE = svg(16, '<path d="M3.5 8h9"/>');
export const GLYPH_MAXIMIZE = svg(16, '<rect x="3.5" y="3.5" width="9" height="9" rx="0.5"/>');
export const GLYPH_RESTORE = svg(16, '<rect x="3.5" y="5.5" width="7" height="7" rx="0.5"/><path d="M5.5 5.5v-2h7v7h-2"/>');
export const GLYPH_CLOSE = svg(16, '<path d="m4 4 8 8M12 4l-8 8"/>');

/** The product mark: a parcel on the station's cyan. */
export const PRODUCT_MARK =
  '<svg viewBox="0 0 20 20" width="18" height="18" aria-hidden="true" focusable="false">' +
  '<rect x="1" y="1" width="18" height="18" rx="5" fill="var(--accent-2)"/>' +
  '<path d="M5 7.5 10 5l5 2.5v5L10 15l-5-2.5z M5 7.5 10 10l5-2.5M10 10v5" fill="none" stroke="var(--accent)" stroke-width="1.4" stroke-linejoin="round"/>' +
  "</svg>";
