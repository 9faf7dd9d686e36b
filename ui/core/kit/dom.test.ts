// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from "vitest";
import { clear, escapeHtml, h } from "./dom.js";
import { createLifetime } from "./lifetime.js";

afterEach(() => vi.restoreAllMocks());

describe("h", () => {
  it("inserts texts and numbers as text, never as markup", () => {
    const element = h("div", null, "<img src=x onerror=alert(1)>", 42);
    expect(element.childNodes).toHaveLength(2);
    expect(element.querySelector("img")).toBeNull();
    expect(element.textContent).toBe("<img src=x onerror=alert(1)>42");
  });

  it("flattens nested lists and skips none and booleans", () => {
    const element = h("ul", null, [h("li", null, "a"), [null, false, undefined, h("li", null, "b")]], true);
    expect(Array.from(element.children, (child) => child.textContent)).toEqual(["a", "b"]);
  });

  it("inserts markup only through the html entry", () => {
    expect(h("span", { html: "<b>fett</b>" }).querySelector("b")?.textContent).toBe("fett");
  });

  it.each([
    ["innerHTML", "<img src=x onerror=alert(1)>"],
    ["outerHTML", "<b>"],
    ["srcdoc", "<script>alert(1)</script>"],
    ["onclick", "alert(1)"],
    ["onClick", "alert(1)"],
  ])("refuses %s given as a string", (name, value) => {
    expect(() => h("div", { [name]: value })).toThrow(name);
  });

  it.each([
    ["a", "href", "javascript:alert(1)"],
    ["a", "href", "  jAvAsCrIpT:alert(1)"],
    ["iframe", "src", "data:text/html,<script>alert(1)</script>"],
    ["form", "action", "javascript:alert(1)"],
    ["button", "formAction", "javascript:alert(1)"],
  ])("leaves <%s %s> unset for a script URL", (tag, name, url) => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const element = h(tag, { [name]: url });
    expect(element.getAttribute(name.toLowerCase())).toBeNull();
    expect(warn).toHaveBeenCalledOnce();
  });

  it("sets ordinary URLs", () => {
    expect(h("a", { href: "https://track.example/1" }).getAttribute("href")).toBe("https://track.example/1");
  });

  it("adds event handlers, classes, data attributes, styles, properties and attributes", () => {
    const onClick = vi.fn();
    const button = h("button", {
      class: ["primary", false, "wide big"],
      dataset: { orderId: "A-1", skipped: null },
      style: { color: "red", "--gap": "4px" },
      onClick,
      disabled: true,
      title: false,
      "aria-label": "Speichern",
      "data-raw": true,
    });
    button.disabled = false;
    button.click();
    expect(onClick).toHaveBeenCalledOnce();
    expect([...button.classList]).toEqual(["primary", "wide", "big"]);
    expect(button.dataset).toMatchObject({ orderId: "A-1" });
    expect("skipped" in button.dataset).toBe(false);
    expect(button.style.color).toBe("red");
    expect(button.style.getPropertyValue("--gap")).toBe("4px");
    expect(button.hasAttribute("title")).toBe(false);
    expect(button.getAttribute("aria-label")).toBe("Speichern");
    expect(button.getAttribute("data-raw")).toBe("");
  });

  it("ends the element's listeners with the lifetime it is given, and sets no attribute for it", () => {
    const life = createLifetime();
    const onClick = vi.fn();
    const onKeydown = vi.fn();
    const button = h("button", { lifetime: life, onClick, onKeydown });
    button.click();
    life.release();
    button.click();
    button.dispatchEvent(new KeyboardEvent("keydown"));
    expect([onClick.mock.calls.length, onKeydown.mock.calls.length]).toEqual([1, 0]);
    expect(button.hasAttribute("lifetime")).toBe(false);
  });

  it("sets the property where one exists", () => {
    const input = h("input", { value: "12", type: "number" });
    expect(input.value).toBe("12");
    expect(input.type).toBe("number");
  });
});

describe("clear and escapeHtml", () => {
  it("clear removes all children and returns the node", () => {
    const list = h("ul", null, h("li"), "text");
    expect(clear(list)).toBe(list);
    expect(list.childNodes).toHaveLength(0);
  });

  it("escapeHtml replaces the five characters", () => {
    expect(escapeHtml(`<a href="x">Tom & Jerry's</a>`)).toBe("&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry&#39;s&lt;/a&gt;");
  });
});
