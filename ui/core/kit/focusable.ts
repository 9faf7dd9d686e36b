// Which elements keyboard focus can move to inside a container.

const FOCUSABLE_SELECTOR = [
  "button:not([disabled])",
  "input:not([disabled]):not([type=hidden])",
  "select:not([disabled])",
  "textarea:not([disabled])",
  "a[href]",
  "[tabindex]:not([tabindex='-1'])",
  "[contenteditable]:not([contenteditable='false'])",
].join(",");

export function focusableElements(container: ParentNode): HTMLElement[] {
  return Array.from(container.querySelectorAll<HTMLElement>(FOCUSABLE_SELECTOR)).filter((element) => !element.closest("[hidden], [inert]"));
}

/** Focuses an element if it is still in the page; returns whether it could. */
export function focusIfConnected(element: Element | null | undefined): boolean {
  if (!element || !element.isConnected || typeof (element as HTMLElement).focus !== "function") return false;
  (element as HTMLElement).focus();
  return true;
}
