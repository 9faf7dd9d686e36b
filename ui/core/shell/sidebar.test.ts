// @vitest-environment happy-dom
import { beforeEach, describe, expect, it } from "vitest";
import { DeviceStore } from "../storage/device-store.js";
import { buildRegistry } from "./registry.js";
import { TEST_ROUTES } from "./routes.fixture.js";
import { COLLAPSED_CLASS, createSidebar, OVERLAY_SUPPRESSED_CLASS, type SidebarStore } from "./sidebar.js";
import { SIDEBAR_LS_KEY } from "./nav-logic.js";

/** A DeviceStore over an in-memory Storage, optionally failing every access. */
function memoryStore(initial: Record<string, string> = {}, { failing = false } = {}) {
  const data = new Map(Object.entries(initial));
  const storage = {
    getItem: (key: string) => {
      if (failing) throw new Error("storage unavailable");
      return data.get(key) ?? null;
    },
    setItem: (key: string, value: string) => {
      if (failing) throw new Error("quota exceeded");
      data.set(key, value);
    },
  } as unknown as Storage;
  return {
    store: new DeviceStore(
      () => storage,
      () => window,
    ),
    data,
  };
}

function mountSidebar(store: SidebarStore) {
  const sidebar = createSidebar({ store, foot: document.createElement("div"), onNavigate: () => {} });
  document.body.appendChild(sidebar.element);
  sidebar.renderNav(buildRegistry(TEST_ROUTES, { orders: { mount: () => {} } }));
  const toggle = sidebar.element.querySelector<HTMLButtonElement>(".sidebar-toggle")!;
  return { sidebar, toggle, element: sidebar.element };
}

beforeEach(() => document.body.replaceChildren());

describe("stored collapse", () => {
  it.each([
    ["1", true],
    ["0", false],
    [null, false],
    ["ja", false],
  ])("starts collapsed=%s for the stored value %j", (stored, collapsed) => {
    const { store } = memoryStore(stored === null ? {} : { [SIDEBAR_LS_KEY]: stored });
    const { sidebar, element, toggle } = mountSidebar(store);
    expect(sidebar.collapsed).toBe(collapsed);
    expect(element.classList.contains(COLLAPSED_CLASS)).toBe(collapsed);
    expect(toggle.getAttribute("aria-pressed")).toBe(String(collapsed));
    expect(toggle.getAttribute("aria-label")).toBe(collapsed ? "Menü ausklappen" : "Menü einklappen");
  });

  it("writes every flip, and a new sidebar on the same device starts as it was left", () => {
    const { store, data } = memoryStore();
    const { toggle } = mountSidebar(store);
    toggle.click();
    expect(data.get(SIDEBAR_LS_KEY)).toBe("1");
    expect(toggle.title).toBe("Menü ausklappen");
    toggle.click();
    expect(data.get(SIDEBAR_LS_KEY)).toBe("0");
    expect(toggle.title).toBe("Menü einklappen");
    toggle.click();
    document.body.replaceChildren();
    expect(mountSidebar(store).sidebar.collapsed).toBe(true);
  });

  it("treats an unreadable store as expanded and still toggles when the write fails", () => {
    const { store } = memoryStore({}, { failing: true });
    const { sidebar, toggle } = mountSidebar(store);
    expect(sidebar.collapsed).toBe(false);
    expect(() => toggle.click()).not.toThrow();
    expect(sidebar.collapsed).toBe(true);
  });
});

describe("overlay after collapsing", () => {
  it("stays off after a click with the pointer over the sidebar until the pointer has left once", () => {
    const { element, toggle } = mountSidebar(memoryStore().store);
    toggle.dispatchEvent(new Event("pointerover", { bubbles: true }));
    toggle.click();
    expect(element.classList.contains(OVERLAY_SUPPRESSED_CLASS)).toBe(true);
    element.dispatchEvent(new Event("pointerleave"));
    expect(element.classList.contains(OVERLAY_SUPPRESSED_CLASS)).toBe(false);
  });

  it("is not suppressed when collapsing without the pointer over the sidebar, nor when expanding", () => {
    const { element, toggle } = mountSidebar(memoryStore().store);
    toggle.click();
    expect(element.classList.contains(OVERLAY_SUPPRESSED_CLASS)).toBe(false);
    toggle.dispatchEvent(new Event("pointerover", { bubbles: true }));
    toggle.click();
    expect(element.classList.contains(OVERLAY_SUPPRESSED_CLASS)).toBe(false);
  });
});
