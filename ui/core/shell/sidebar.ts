// The sidebar: navigation grouped in sections with counter badges, and the stored collapse.
// Collapsed, only the icon column remains; pointing at it or moving keyboard focus into it slides
// the full navigation over the content (style sheet). Right after a collapse by a click with the
// pointer over the sidebar, that overlay stays off until the pointer has left the sidebar once.
import { clear, h, iconSvg } from "../kit/index.js";
import { readSidebarCollapsed, writeSidebarCollapsed } from "./nav-logic.js";
import type { Registry } from "./registry.js";

export const COLLAPSED_CLASS = "is-collapsed";
export const OVERLAY_SUPPRESSED_CLASS = "overlay-suppressed";

export interface SidebarStore {
  get(key: string): string | null;
  set(key: string, value: string): unknown;
}

export interface Sidebar {
  element: HTMLElement;
  renderNav(registry: Registry): void;
  /** Marks the item of `route` as the current one. */
  highlight(route: string): void;
  /** Shows `count` on the item's badge, or hides the badge for null. */
  showCount(route: string, count: number | null): void;
  readonly collapsed: boolean;
}

export function createSidebar({ store, foot, onNavigate }: { store: SidebarStore; foot: HTMLElement; onNavigate(route: string): void }): Sidebar {
  const nav = h("nav", { class: "sidebar-nav", "aria-label": "Navigation" });
  const toggle = h("button", { type: "button", class: "sidebar-toggle", html: iconSvg("menu") });
  const element = h(
    "aside",
    { class: "sidebar" },
    h("div", { class: "sidebar-panel" }, h("div", { class: "sidebar-head" }, toggle, h("span", { class: "sidebar-brand" }, "Quarlon WMS")), nav, foot),
  );
  const items = new Map<string, { item: HTMLButtonElement; count: HTMLElement }>();
  const counts = new Map<string, number>();
  let collapsed = false;
  let pointerInside = false;

  function applyCollapsed(value: boolean): void {
    collapsed = value;
    element.classList.toggle(COLLAPSED_CLASS, value);
    const label = value ? "Menü ausklappen" : "Menü einklappen";
    toggle.title = label;
    toggle.setAttribute("aria-label", label);
    toggle.setAttribute("aria-pressed", String(value));
  }

  toggle.addEventListener("click", () => {
    applyCollapsed(!collapsed);
    writeSidebarCollapsed(store, collapsed);
    if (collapsed && pointerInside) element.classList.add(OVERLAY_SUPPRESSED_CLASS);
  });
  element.addEventListener("pointerover", () => {
    pointerInside = true;
  });
  element.addEventListener("pointerleave", () => {
    pointerInside = false;
    element.classList.remove(OVERLAY_SUPPRESSED_CLASS);
  });
  applyCollapsed(readSidebarCollapsed(store));

  function showCount(route: string, count: number | null): void {
    if (count === null) counts.delete(route);
    else counts.set(route, count);
    const badge = items.get(route)?.count;
    if (!badge) return;
    badge.textContent = count === null ? "" : String(count);
    badge.hidden = count === null;
  }

  return {
    element,
    renderNav(registry) {
      clear(nav);
      items.clear();
      let section: string | null = null;
      for (const entry of registry) {
        if (entry.tabOf) continue;
        if (entry.section !== section) {
          section = entry.section;
          nav.appendChild(h("div", { class: "nav-section" }, section));
        }
        const count = h("span", { class: "nav-count", hidden: true });
        const item = h(
          "button",
          { type: "button", class: "nav-item", title: entry.title, dataset: { route: entry.id }, onClick: () => onNavigate(entry.id) },
          h("span", { class: "icon-box", html: iconSvg(entry.icon) }),
          h("span", { class: "nav-label" }, entry.title),
          count,
        );
        nav.appendChild(item);
        items.set(entry.id, { item, count });
        showCount(entry.id, counts.get(entry.id) ?? null);
      }
    },
    highlight(route) {
      for (const [id, { item }] of items) {
        item.classList.toggle("is-active", id === route);
        if (id === route) item.setAttribute("aria-current", "page");
        else item.removeAttribute("aria-current");
      }
    },
    showCount,
    get collapsed() {
      return collapsed;
    },
  };
}
