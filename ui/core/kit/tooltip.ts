// The kit's own tooltip in place of the engine's: the engine draws `title` as a light box that
// WebKitGTK cuts off at the window edge and leaves standing over dialogs. Elements keep writing
// `title`; on first hover or Tab focus the text moves to `data-tooltip` and the kit shows it, dark,
// inside the window, and gone with the next click, key or scroll, or with its element. Focus a
// view or dialog sets by itself shows nothing: the tip would cover what was just opened.
import type { Release } from "./logic/release.js";

const SHOW_DELAY_MS = 450;
const EDGE_PX = 8;
const GAP_PX = 6;

/** Moves a `title` into `data-tooltip`; an element without a name of its own keeps it as its label. */
function adoptTitle(element: Element): string {
  const title = element.getAttribute("title");
  if (title !== null) {
    element.removeAttribute("title");
    element.setAttribute("data-tooltip", title);
    if (!element.hasAttribute("aria-label") && !element.textContent?.trim()) element.setAttribute("aria-label", title);
  }
  return element.getAttribute("data-tooltip") ?? "";
}

function anchorOf(target: EventTarget | null): Element | null {
  return target instanceof Element ? target.closest("[title], [data-tooltip]") : null;
}

function place(tip: HTMLElement, anchor: Element): void {
  const box = anchor.getBoundingClientRect();
  const { width, height } = tip.getBoundingClientRect();
  const left = Math.min(Math.max(EDGE_PX, box.left + box.width / 2 - width / 2), window.innerWidth - width - EDGE_PX);
  const below = box.bottom + GAP_PX;
  const top = below + height + EDGE_PX <= window.innerHeight ? below : Math.max(EDGE_PX, box.top - GAP_PX - height);
  tip.style.left = `${Math.max(EDGE_PX, left)}px`;
  tip.style.top = `${top}px`;
}

/** Installs the tooltip for the whole document; the release removes it. */
export function installTooltips(doc: Document = document): Release {
  const tip = doc.createElement("div");
  tip.className = "kit-tooltip";
  tip.setAttribute("role", "tooltip");
  tip.hidden = true;
  doc.body.append(tip);
  let anchor: Element | null = null;
  let timer: ReturnType<typeof setTimeout> | undefined;
  let tabbing = false;
  // A view that goes away takes its elements without a pointerout or focusout.
  const anchorGone = new MutationObserver(() => {
    if (anchor && !anchor.isConnected) hide();
  });

  function hide(): void {
    clearTimeout(timer);
    anchorGone.disconnect();
    anchor = null;
    tip.hidden = true;
  }

  function showSoon(target: Element, delay: number): void {
    const text = adoptTitle(target);
    if (target === anchor) return;
    hide();
    if (!text) return;
    anchor = target;
    anchorGone.observe(doc.body, { childList: true, subtree: true });
    timer = setTimeout(() => {
      if (!anchor?.isConnected) return hide();
      tip.textContent = text;
      tip.hidden = false;
      place(tip, anchor);
    }, delay);
  }

  const onOver = (event: Event) => {
    const target = anchorOf(event.target);
    if (target) showSoon(target, SHOW_DELAY_MS);
    else if (anchor) hide();
  };
  const onOut = (event: Event) => {
    if (anchor && !anchor.contains((event as MouseEvent).relatedTarget as Node | null)) hide();
  };
  const onFocus = (event: Event) => {
    const target = anchorOf(event.target);
    if (target && tabbing) showSoon(target, 0);
  };
  const onKeyDown = (event: Event) => {
    hide();
    tabbing = (event as KeyboardEvent).key === "Tab";
  };
  const onKeyUp = () => {
    tabbing = false;
  };
  const listeners: [string, EventListener][] = [
    ["pointerover", onOver],
    ["pointerout", onOut],
    ["focusin", onFocus],
    ["focusout", hide],
    ["pointerdown", hide],
    ["keydown", onKeyDown],
    ["keyup", onKeyUp],
    ["scroll", hide],
    ["wheel", hide],
  ];
  for (const [type, listener] of listeners) doc.addEventListener(type, listener, true);
  return () => {
    hide();
    for (const [type, listener] of listeners) doc.removeEventListener(type, listener, true);
    tip.remove();
  };
}
