import { h } from "../kit/index.js";
import type { RouteInfo } from "./route-info.js";

/** The tabs of a menu entry with several entry points; the current one is active and selected. */
export function tabBar(group: readonly RouteInfo[], current: string, onSelect: (route: string) => void): HTMLElement {
  return h(
    "div",
    { class: "tab-bar", role: "tablist" },
    group.map((entry) => {
      const active = entry.id === current;
      return h(
        "button",
        {
          type: "button",
          role: "tab",
          class: ["tab", active && "is-active"],
          "aria-selected": String(active),
          dataset: { route: entry.id },
          onClick: () => {
            if (!active) onSelect(entry.id);
          },
        },
        entry.tabLabel ?? entry.title,
      );
    }),
  );
}
