// What the element builder does with one attribute entry. Pure: decided from the tag,
// the name and the value alone, so the rules can be table-tested.
//
// Markup enters the page only through the `html` entry. Names that would smuggle markup
// or script in another way are refused outright (a programming error); a URL that would
// run script is dropped, since it usually comes from data and must not break the view.

export type AttributeDecision =
  | { kind: "skip" }
  | { kind: "class" }
  | { kind: "html" }
  | { kind: "dataset" }
  | { kind: "style" }
  | { kind: "listener"; event: string }
  | { kind: "lifetime" }
  | { kind: "set" }
  | { kind: "drop-url"; reason: string }
  | { kind: "refuse"; reason: string };

/** Attributes whose value the engine follows as a URL (navigation, loading or form target). */
const URL_ATTRIBUTES = new Set(["href", "src", "action", "formaction", "xlink:href", "data"]);

/** data: URLs of these types cannot run script wherever they are loaded. */
const INERT_DATA_TYPES = new Set([
  "image/png",
  "image/jpeg",
  "image/jpg",
  "image/gif",
  "image/webp",
  "image/avif",
  "image/bmp",
  "image/x-icon",
  "image/vnd.microsoft.icon",
  "application/pdf",
  "text/plain",
]);

/** Elements that only ever render a data: URL as a picture, so SVG cannot run script there. */
const IMAGE_ONLY_TAGS = new Set(["img"]);

export function decideAttribute(tag: string, name: string, value: unknown): AttributeDecision {
  if (value === null || value === undefined || value === false) return { kind: "skip" };
  const lower = name.toLowerCase();
  if (name === "class") return { kind: "class" };
  if (name === "html") return { kind: "html" };
  if (name === "dataset") return { kind: "dataset" };
  if (name === "style") return { kind: "style" };
  if (name === "lifetime") return { kind: "lifetime" };
  if (lower.startsWith("on")) {
    return typeof value === "function" ? { kind: "listener", event: lower.slice(2) } : { kind: "refuse", reason: `event handler "${name}" must be a function` };
  }
  if (lower.includes("html") || lower === "srcdoc") {
    return { kind: "refuse", reason: `"${name}" would insert markup; use the html entry` };
  }
  if (URL_ATTRIBUTES.has(lower)) {
    const reason = scriptUrlReason(tag.toLowerCase(), String(value));
    if (reason) return { kind: "drop-url", reason };
  }
  return { kind: "set" };
}

/** The scheme of a URL as the engine sees it: tabs and newlines removed, surrounding controls trimmed. */
export function urlScheme(url: string): string | null {
  const cleaned = url.replace(/[\t\n\r]/g, "").replace(/^[\u0000-\u0020]+|[\u0000-\u0020]+$/g, "");
  const match = /^([a-z][a-z0-9+.-]*):/i.exec(cleaned);
  return match ? match[1].toLowerCase() : null;
}

/** Why this URL could run script in this element, or null when it cannot. */
export function scriptUrlReason(tag: string, url: string): string | null {
  const scheme = urlScheme(url);
  if (scheme === "javascript" || scheme === "vbscript") return `${scheme}: URL`;
  if (scheme !== "data") return null;
  const type = dataUrlType(url);
  if (INERT_DATA_TYPES.has(type)) return null;
  if (type === "image/svg+xml" && IMAGE_ONLY_TAGS.has(tag)) return null;
  return `data: URL of type "${type || "unknown"}" on <${tag}>`;
}

function dataUrlType(url: string): string {
  const cleaned = url.replace(/[\t\n\r]/g, "").trim();
  const header = cleaned.slice(cleaned.indexOf(":") + 1).split(",", 1)[0];
  return header.split(";", 1)[0].trim().toLowerCase();
}
