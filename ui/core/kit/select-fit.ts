// Selects whose chosen entry is too long for them end it with "…", and the full text is one hover
// away. WebKitGTK ignores `text-overflow` on a select and simply cuts the text, so the kit
// shortens the entries itself: every entry gets a `label` that fits the closed select (which draws
// the label), the full texts come back while the list is open, and a shortened chosen entry is
// the select's tooltip. Values and option texts stay as the views set them.
import { fitText } from "./logic/fit-text.js";
import type { Release } from "./logic/release.js";

/** The width in pixels of `text` drawn in the CSS `font`. */
export type MeasureText = (text: string, font: string) => number;

/** Keys that open a closed select's list. */
const OPENING_KEYS = new Set([" ", "Enter", "F4"]);

function canvasMeasure(doc: Document): MeasureText | null {
  const context = doc.createElement("canvas").getContext("2d");
  if (!context) return null;
  return (text, font) => {
    context.font = font;
    return context.measureText(text).width;
  };
}

/** Installs the rule for every select of the document, present and future; the release ends it. */
export function installSelectFit(doc: Document = document, measure: MeasureText | null = canvasMeasure(doc)): Release {
  if (!measure) return () => {};
  const view = doc.defaultView!;
  /** The label attribute an entry had before the kit shortened it (null: none). */
  const ownLabels = new WeakMap<HTMLOptionElement, string | null>();
  /** Selects whose tooltip the kit set (a view's own tooltip is left alone). */
  const kitTooltips = new WeakSet<HTMLSelectElement>();
  let open: HTMLSelectElement | null = null;

  const fullText = (option: HTMLOptionElement) => (ownLabels.has(option) ? (ownLabels.get(option) ?? option.text) : option.label);

  function restore(option: HTMLOptionElement): void {
    if (!ownLabels.has(option)) return;
    const own = ownLabels.get(option);
    ownLabels.delete(option);
    if (own === null || own === undefined) option.removeAttribute("label");
    else option.label = own;
  }

  function showFull(select: HTMLSelectElement): void {
    for (const option of select.options) restore(option);
  }

  function setTooltip(select: HTMLSelectElement, text: string | null): void {
    const ownTooltip = select.hasAttribute("title") || (select.hasAttribute("data-tooltip") && !kitTooltips.has(select));
    if (ownTooltip) return;
    if (text === null) {
      if (kitTooltips.delete(select)) select.removeAttribute("data-tooltip");
      return;
    }
    kitTooltips.add(select);
    select.setAttribute("data-tooltip", text);
  }

  function fit(select: HTMLSelectElement): void {
    if (select === open || !select.isConnected) return;
    const style = view.getComputedStyle(select);
    const room = select.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    if (!(room > 0)) return;
    const font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
    for (const option of select.options) {
      const full = fullText(option);
      const fitted = fitText(full, room, (text) => measure!(text, font));
      if (fitted === full) restore(option);
      else {
        if (!ownLabels.has(option)) ownLabels.set(option, option.getAttribute("label"));
        option.label = fitted;
      }
    }
    const chosen = select.selectedOptions[0];
    setTooltip(select, chosen && ownLabels.has(chosen) ? fullText(chosen) : null);
  }

  const selectsIn = (node: Node): HTMLSelectElement[] =>
    node instanceof view.HTMLSelectElement ? [node] : node instanceof view.Element ? [...node.querySelectorAll("select")] : [];
  const selectOf = (target: EventTarget | null) => (target instanceof view.HTMLSelectElement ? target : null);

  // Width changes (window, sidebar, a card growing) and the first layout of a new select.
  const sizes = new view.ResizeObserver((entries) => {
    for (const { target } of entries) {
      if (target.isConnected) fit(target as HTMLSelectElement);
      else sizes.unobserve(target);
    }
  });
  // New selects, and entries added, removed or renamed.
  const changes = new view.MutationObserver((records) => {
    const touched = new Set<HTMLSelectElement>();
    for (const record of records) {
      for (const node of record.addedNodes) for (const select of selectsIn(node)) sizes.observe(select);
      const parent = record.target instanceof view.Element ? record.target : record.target.parentElement;
      const select = parent?.closest("select");
      if (select) touched.add(select);
    }
    for (const select of touched) fit(select);
  });
  changes.observe(doc.documentElement, { childList: true, subtree: true, characterData: true });
  for (const select of doc.querySelectorAll("select")) sizes.observe(select);

  const onOpen = (event: Event) => {
    const select = selectOf(event.target);
    if (!select || select.disabled) return;
    if (event instanceof view.KeyboardEvent && !OPENING_KEYS.has(event.key) && !(event.altKey && event.key.startsWith("Arrow"))) return;
    open = select;
    showFull(select);
  };
  const onSettled = (event: Event) => {
    const select = selectOf(event.target);
    if (!select) return;
    if (open === select) open = null;
    fit(select);
  };
  // A value set by a view without an event: the tooltip is brought up to date before it shows.
  const onPoint = (event: Event) => {
    const select = selectOf(event.target);
    if (select) fit(select);
  };
  const refitAll = () => {
    for (const select of doc.querySelectorAll("select")) fit(select);
  };
  const listeners: [string, EventListener][] = [
    ["pointerdown", onOpen],
    ["keydown", onOpen],
    ["change", onSettled],
    ["focusout", onSettled],
    ["pointerover", onPoint],
    ["focusin", onPoint],
  ];
  for (const [type, listener] of listeners) doc.addEventListener(type, listener, true);
  doc.fonts?.addEventListener("loadingdone", refitAll);

  return () => {
    for (const [type, listener] of listeners) doc.removeEventListener(type, listener, true);
    doc.fonts?.removeEventListener("loadingdone", refitAll);
    changes.disconnect();
    sizes.disconnect();
  };
}
