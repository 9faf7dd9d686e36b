import { describe, expect, it } from "vitest";
import { decideAttribute, scriptUrlReason, urlScheme } from "./markup-policy.js";

const handler = () => {};

describe("decideAttribute", () => {
  it.each([
    ["div", "title", null, "skip"],
    ["div", "title", undefined, "skip"],
    ["div", "title", false, "skip"],
    ["div", "class", "a b", "class"],
    ["div", "html", "<b>x</b>", "html"],
    ["div", "dataset", { id: "1" }, "dataset"],
    ["div", "style", "color: red", "style"],
    ["button", "onClick", handler, "listener"],
    ["button", "lifetime", { signal: new AbortController().signal }, "lifetime"],
    ["button", "onclick", "alert(1)", "refuse"],
    ["button", "onClick", "alert(1)", "refuse"],
    ["button", "ONCLICK", { handleEvent: handler }, "refuse"],
    ["div", "innerHTML", "<img src=x onerror=alert(1)>", "refuse"],
    ["div", "outerHTML", "<b>", "refuse"],
    ["div", "insertAdjacentHTML", "<b>", "refuse"],
    ["iframe", "srcdoc", "<script>alert(1)</script>", "refuse"],
    ["iframe", "srcDoc", "<b>", "refuse"],
    ["a", "href", "javascript:alert(1)", "drop-url"],
    ["a", "href", " JaVa\tScRiPt:alert(1)", "drop-url"],
    ["a", "href", "\u0001javascript:alert(1)", "drop-url"],
    ["a", "href", "java\nscript:alert(1)", "drop-url"],
    ["img", "src", "vbscript:msgbox(1)", "drop-url"],
    ["form", "action", "javascript:void(0)", "drop-url"],
    ["button", "formAction", "javascript:void(0)", "drop-url"],
    ["a", "xlink:href", "javascript:alert(1)", "drop-url"],
    ["object", "data", "data:text/html,<script>alert(1)</script>", "drop-url"],
    ["iframe", "src", "data:text/html;base64,PHNjcmlwdD4=", "drop-url"],
    ["iframe", "src", "data:image/svg+xml,<svg onload=alert(1)>", "drop-url"],
    ["a", "href", "data:,alert(1)", "drop-url"],
    ["a", "href", { toString: (): string => "javascript:alert(1)" }, "drop-url"],
    ["img", "src", "data:image/svg+xml,<svg/>", "set"],
    ["img", "src", "data:image/png;base64,iVBORw0KGgo=", "set"],
    ["iframe", "src", "data:application/pdf;base64,JVBERi0=", "set"],
    ["a", "href", "https://carrier.example/track?id=1", "set"],
    ["a", "href", "/relative/path", "set"],
    ["a", "href", "#anchor", "set"],
    ["img", "src", "blob:quarlon://app/1234", "set"],
    ["a", "title", "javascript:alert(1)", "set"],
    ["input", "value", "<b>not markup</b>", "set"],
  ] as const)("<%s> %s = %j → %s", (tag, name, value, kind) => {
    expect(decideAttribute(tag, name, value).kind).toBe(kind);
  });

  it("names the event from the rest of the name, lower-cased", () => {
    expect(decideAttribute("div", "onDblClick", handler)).toEqual({ kind: "listener", event: "dblclick" });
  });
});

describe("urlScheme and scriptUrlReason", () => {
  it.each([
    ["https://x", "https"],
    ["  mailto:a@b", "mailto"],
    ["relative:colon/after/slash", "relative"],
    ["/no/scheme", null],
    ["", null],
  ])("%j has scheme %j", (url, scheme) => {
    expect(urlScheme(url)).toBe(scheme);
  });

  it("lets ordinary addresses through", () => {
    expect(scriptUrlReason("a", "https://x/y")).toBeNull();
    expect(scriptUrlReason("img", "data:image/jpeg;base64,AAAA")).toBeNull();
  });
});
