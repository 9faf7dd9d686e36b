// The layout check every view and dialog goes through, in Chromium and in the desktop window:
// nothing sticks out of its container or the window, nothing scrolls sideways, no control cuts its
// text without "…", every character is drawn by a font the program ships, and every form control
// has a label. It runs inside the page and returns the problems as readable lines, so a failing
// test names the element and what is wrong with it.
import type { Page } from "playwright-core";
import type { DesktopSession } from "./webdriver.js";

/** Elements that may scroll sideways on purpose carry this attribute. */
export const SCROLL_X_ALLOWED = "data-scroll-x";

/**
 * Fonts loaded and transitions ended (the sidebar narrows with one after a resize; an endless
 * animation such as a pulsing dot is not waited for), then two frames: what resize observers
 * change (fitted selects) is drawn.
 */
const SETTLED = `document.fonts.ready
  .then(() => Promise.all(document.getAnimations().filter((a) => a.effect?.getComputedTiming().endTime !== Infinity).map((a) => a.finished.catch(() => {}))))
  .then(() => new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(drawn))))`;

export async function layoutProblems(page: Page): Promise<string[]> {
  await page.evaluate(SETTLED);
  return page.evaluate(problemsInPage, SCROLL_X_ALLOWED);
}

/** The same check in the real window, whose engine (WebKitGTK) draws some controls differently. */
export async function desktopLayoutProblems(desktop: DesktopSession): Promise<string[]> {
  return desktop.run<string[]>(`await ${SETTLED}; return (${problemsInPage.toString()})(${JSON.stringify(SCROLL_X_ALLOWED)});`);
}

/** Runs inside the page: self-contained, it is sent there as source text. */
function problemsInPage(scrollAllowed: string): string[] {
  const problems: string[] = [];
  const SLACK = 1;

  const describe = (element: Element): string => {
    const classes = [...element.classList]
      .slice(0, 2)
      .map((name) => `.${name}`)
      .join("");
    const text = (element.textContent ?? "").trim().replace(/\s+/g, " ").slice(0, 40);
    return `<${element.tagName.toLowerCase()}${classes}>${text ? ` "${text}"` : ""}`;
  };
  const isShown = (element: Element): boolean => {
    const box = element.getBoundingClientRect();
    if (box.width === 0 && box.height === 0) return false;
    const style = getComputedStyle(element);
    return style.visibility !== "hidden" && style.display !== "contents";
  };
  const scrolls = (overflow: string) => overflow === "auto" || overflow === "scroll";

  // Shipped fonts: the unicode ranges of every @font-face rule, imported sheets included.
  const ranges: [number, number][] = [];
  const collect = (rules: CSSRuleList) => {
    for (const rule of rules) {
      if (rule instanceof CSSImportRule && rule.styleSheet) collect(rule.styleSheet.cssRules);
      if (rule instanceof CSSFontFaceRule) {
        for (const part of (rule.style.getPropertyValue("unicode-range") || "U+0-10FFFF").split(",")) {
          const [from, to] = part.trim().replace(/^U\+/i, "").split("-");
          ranges.push([parseInt(from, 16), parseInt(to ?? from, 16)]);
        }
      }
    }
  };
  for (const sheet of document.styleSheets) collect(sheet.cssRules);
  const drawable = (cp: number) => cp < 0x20 || (cp >= 0xfe00 && cp <= 0xfe0f) || cp === 0x200d || ranges.some(([from, to]) => cp >= from && cp <= to);
  const checkText = (text: string, where: Element) => {
    const missing = [...new Set([...text].filter((ch) => !drawable(ch.codePointAt(0)!)))];
    if (missing.length)
      problems.push(
        `no shipped font draws ${missing.map((ch) => `"${ch}" U+${ch.codePointAt(0)!.toString(16).toUpperCase()}`).join(", ")} in ${describe(where)}`,
      );
  };

  // A control's own line of text (a select's chosen entry, an input's value, else its
  // placeholder) fits its content box, or the engine ends it with "…". WebKitGTK draws no "…" in
  // a select whatever the style says, so a select's text has to fit as it stands.
  const ruler = document.createElement("canvas").getContext("2d")!;
  const TEXT_INPUTS = new Set(["text", "search", "email", "url", "tel", "number"]);
  const checkCut = (control: Element, style: CSSStyleDeclaration) => {
    let text: string;
    if (control instanceof HTMLSelectElement) text = control.selectedOptions[0]?.label ?? "";
    else if (control instanceof HTMLInputElement && TEXT_INPUTS.has(control.type) && style.textOverflow !== "ellipsis")
      text = control.value || control.placeholder;
    else return;
    ruler.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
    const width = ruler.measureText(text).width;
    const room = control.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    if (width > room + SLACK) problems.push(`${describe(control)} cuts "${text}" without "…" (${Math.round(width)}px of text in ${Math.round(room)}px)`);
  };

  if (document.documentElement.scrollWidth > window.innerWidth + SLACK) {
    problems.push(`the page is ${document.documentElement.scrollWidth}px wide in a ${window.innerWidth}px window`);
  }

  for (const element of document.body.querySelectorAll("*")) {
    if (!isShown(element) || element.closest("[hidden], [inert], details:not([open]) > :not(summary)")) continue;
    const style = getComputedStyle(element);
    const box = element.getBoundingClientRect();

    // What an ancestor clips (a text shortened with "…") is not drawn outside it.
    let [left, right] = [box.left, box.right];
    for (let outer = element.parentElement; outer && outer !== document.body; outer = outer.parentElement) {
      if (getComputedStyle(outer).overflowX === "visible") continue;
      const clip = outer.getBoundingClientRect();
      [left, right] = [Math.max(left, clip.left), Math.min(right, clip.right)];
    }
    if (right > window.innerWidth + SLACK || left < -SLACK)
      problems.push(`${describe(element)} leaves the window (${Math.round(box.left)}–${Math.round(box.right)} of ${window.innerWidth}px)`);

    // In-flow elements stay inside their parent unless the parent scrolls.
    const parent = element.parentElement;
    if (parent && parent !== document.body && (style.position === "static" || style.position === "relative") && style.float === "none") {
      const outer = parent.getBoundingClientRect();
      const parentStyle = getComputedStyle(parent);
      // A parent that shortens its text with an ellipsis cuts on purpose.
      const truncates = parentStyle.textOverflow === "ellipsis" && parentStyle.overflowX !== "visible";
      const out = Math.max(box.right - outer.right, outer.left - box.left, scrolls(parentStyle.overflowY) ? 0 : box.bottom - outer.bottom);
      if (out > SLACK && !truncates && !scrolls(parentStyle.overflowX) && isShown(parent))
        problems.push(`${describe(element)} sticks ${Math.round(out)}px out of ${describe(parent)}`);
    }
    if (scrolls(style.overflowX) && element.scrollWidth > element.clientWidth + SLACK && !element.hasAttribute(scrollAllowed)) {
      problems.push(`${describe(element)} scrolls sideways (${element.scrollWidth}px in ${element.clientWidth}px)`);
    }

    for (const node of element.childNodes) if (node.nodeType === Node.TEXT_NODE && node.textContent?.trim()) checkText(node.textContent, element);
    if (element instanceof HTMLInputElement || element instanceof HTMLTextAreaElement) checkText(`${element.value}${element.placeholder}`, element);
    if (element instanceof HTMLSelectElement) checkText([...element.options].map((option) => option.text).join(""), element);

    checkCut(element, style);

    const isControl =
      element instanceof HTMLSelectElement || element instanceof HTMLTextAreaElement || (element instanceof HTMLInputElement && element.type !== "hidden");
    if (isControl) {
      const control = element as HTMLInputElement;
      const named =
        (control.labels?.length ?? 0) > 0 || control.hasAttribute("aria-label") || control.hasAttribute("aria-labelledby") || control.hasAttribute("title");
      if (!named) problems.push(`${describe(element)} (${control.type}) has no label`);
    }
  }
  return problems;
}
