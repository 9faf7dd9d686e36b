import { h } from "./dom.js";
import { copyButton } from "./copy-button.js";

export type IdentKind = "sku" | "ean" | "bin";

/** Uniform display of an SKU, EAN or bin code: optional label, the trimmed value or "—", optional copy button. */
export function ident(
  kind: IdentKind,
  value: string | number | null | undefined,
  { label, copy = false }: { label?: string; copy?: boolean } = {},
): HTMLSpanElement {
  const text = value === null || value === undefined ? "" : String(value).trim();
  return h(
    "span",
    { class: ["ident", `ident-${kind}`] },
    label ? h("span", { class: "ident-label" }, label) : null,
    text ? h("code", { class: "ident-value" }, text) : h("span", { class: "ident-value ident-empty" }, "—"),
    copy && text !== "" ? copyButton(text, `${label ?? "Kennung"} kopieren`) : null,
  );
}
