// The own title bar inside the desktop host, whose window has no operating-system decorations.
// Dragging and the double press that toggles maximise are the host's, on every element marked as
// drag region; the window buttons are excluded so that their clicks arrive.
import { h } from "../kit/index.js";
import { DRAG_REGION_ATTRIBUTE, hostBridge, type HostBridge } from "../host.js";
import { GLYPH_CLOSE, GLYPH_MAXIMIZE, GLYPH_MINIMIZE, GLYPH_RESTORE, PRODUCT_MARK } from "./glyphs.js";

/** Class on the root element while the title bar is shown: the page moves down by its height. */
export const HAS_TITLEBAR_CLASS = "has-titlebar";
const BAR_SELECTOR = ".titlebar";

/** Mounts the title bar once; returns whether one is mounted (false outside the desktop host). */
export function initTitlebar(bridge: HostBridge | null = hostBridge()): boolean {
  if (!bridge) return false;
  if (document.querySelector(BAR_SELECTOR)) return true;

  const drag = { [DRAG_REGION_ATTRIBUTE]: "" };
  const ignoreFailure = (action: () => Promise<unknown>) => () => {
    action().catch(() => {});
  };
  const windowButton = (label: string, glyph: string | HTMLElement[], onClick: () => void, extraClass = "") =>
    h(
      "button",
      { type: "button", class: ["titlebar-button", extraClass], title: label, "aria-label": label, "data-no-drag": "", onClick },
      typeof glyph === "string" ? h("span", { class: "titlebar-glyph", html: glyph }) : glyph,
    );

  const squareGlyph = h("span", { class: "titlebar-glyph", html: GLYPH_MAXIMIZE });
  const restoreGlyph = h("span", { class: "titlebar-glyph", html: GLYPH_RESTORE, hidden: true });
  const maximize = windowButton("Maximieren", [squareGlyph, restoreGlyph], () => {
    bridge.window.toggleMaximize().then(syncMaximize, () => {});
  });
  const bar = h(
    "header",
    { class: "titlebar", ...drag },
    h(
      "div",
      { class: "titlebar-left", ...drag },
      h("span", { class: "titlebar-mark", ...drag, html: PRODUCT_MARK }),
      h("span", { class: "titlebar-name", ...drag }, "Quarlon WMS · Packtisch"),
    ),
    h(
      "div",
      { class: "titlebar-buttons" },
      windowButton(
        "Minimieren",
        GLYPH_MINIMIZE,
        ignoreFailure(() => bridge.window.minimize()),
      ),
      maximize,
      windowButton(
        "Schließen",
        GLYPH_CLOSE,
        ignoreFailure(() => bridge.window.close()),
        "titlebar-close",
      ),
    ),
  );

  function showMaximized(maximized: boolean): void {
    const label = maximized ? "Wiederherstellen" : "Maximieren";
    squareGlyph.hidden = maximized;
    restoreGlyph.hidden = !maximized;
    maximize.title = label;
    maximize.setAttribute("aria-label", label);
  }
  function syncMaximize(): void {
    bridge!.window.isMaximized().then(
      (maximized) => showMaximized(maximized === true),
      () => {},
    );
  }

  document.body.prepend(bar);
  document.documentElement.classList.add(HAS_TITLEBAR_CLASS);
  syncMaximize();
  if (typeof bridge.window.onResized === "function") bridge.window.onResized(syncMaximize);
  else window.addEventListener("resize", syncMaximize);
  return true;
}
