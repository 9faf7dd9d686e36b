import type { Lifetime } from "./lifetime.js";
import { decideAttribute } from "./logic/markup-policy.js";

/** Anything `h` accepts as a child: nodes, texts, numbers, nested lists; none and booleans are skipped. */
export type Child = Node | string | number | boolean | null | undefined | readonly Child[];

/** The entries of an element; with `lifetime` the element's listeners end when it ends. */
export type Attributes = Record<string, unknown> & { lifetime?: Pick<Lifetime, "signal"> };

/**
 * Builds an element. Texts always become text nodes; the `html` entry is the one and only
 * way to insert markup. See decideAttribute for what each entry does.
 */
export function h<K extends keyof HTMLElementTagNameMap>(tag: K, attributes?: Attributes | null, ...children: Child[]): HTMLElementTagNameMap[K];
export function h(tag: string, attributes?: Attributes | null, ...children: Child[]): HTMLElement;
export function h(tag: string, attributes?: Attributes | null, ...children: Child[]): HTMLElement {
  const element = document.createElement(tag);
  const listening: AddEventListenerOptions = attributes?.lifetime ? { signal: attributes.lifetime.signal } : {};
  for (const [name, value] of Object.entries(attributes ?? {})) applyAttribute(element, tag, name, value, listening);
  appendChildren(element, children);
  return element;
}

/** Appends children with the same rules as `h`. */
export function appendChildren(parent: Node, children: readonly Child[]): void {
  for (const child of children) {
    if (child === null || child === undefined || typeof child === "boolean") continue;
    if (Array.isArray(child)) appendChildren(parent, child);
    else if (typeof child === "string" || typeof child === "number") parent.appendChild(document.createTextNode(String(child)));
    else parent.appendChild(child as Node);
  }
}

/** Removes all children; returns the node. */
export function clear<T extends Node>(node: T): T {
  while (node.firstChild) node.removeChild(node.firstChild);
  return node;
}

const HTML_ESCAPES: Record<string, string> = { "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;", "'": "&#39;" };

export function escapeHtml(text: unknown): string {
  return String(text ?? "").replace(/[&<>"']/g, (ch) => HTML_ESCAPES[ch]);
}

function applyAttribute(element: HTMLElement, tag: string, name: string, value: unknown, listening: AddEventListenerOptions): void {
  const decision = decideAttribute(tag, name, value);
  switch (decision.kind) {
    case "skip":
      return;
    case "refuse":
      throw new Error(`h(<${tag}>): ${decision.reason}`);
    case "drop-url":
      console.warn(`h(<${tag}>): ${name} not set, ${decision.reason}`);
      return;
    case "class":
      element.classList.add(...classTokens(value));
      return;
    case "html":
      element.innerHTML = String(value);
      return;
    case "dataset":
      for (const [key, item] of Object.entries(value as Record<string, unknown>)) {
        if (item !== null && item !== undefined && item !== false) element.dataset[key] = String(item);
      }
      return;
    case "style":
      applyStyle(element, value);
      return;
    case "listener":
      element.addEventListener(decision.event, value as EventListener, listening);
      return;
    case "lifetime":
      return; // read before the listeners
    case "set":
      setPropertyOrAttribute(element, name, value);
  }
}

function classTokens(value: unknown): string[] {
  const list = Array.isArray(value) ? value.filter((item) => item && typeof item === "string") : [String(value)];
  return list.join(" ").split(/\s+/).filter(Boolean);
}

function applyStyle(element: HTMLElement, value: unknown): void {
  if (typeof value !== "object") {
    element.style.cssText = String(value);
    return;
  }
  for (const [property, item] of Object.entries(value as Record<string, unknown>)) {
    if (item === null || item === undefined || item === false) continue;
    if (property.includes("-")) element.style.setProperty(property, String(item));
    else (element.style as unknown as Record<string, string>)[property] = String(item);
  }
}

function setPropertyOrAttribute(element: HTMLElement, name: string, value: unknown): void {
  if (name in element) {
    try {
      (element as unknown as Record<string, unknown>)[name] = value;
      return;
    } catch {
      // read-only property (e.g. input.list): the attribute is the way to set it
    }
  }
  element.setAttribute(name, value === true ? "" : String(value));
}
