// @vitest-environment happy-dom
import { describe, expect, it } from "vitest";
import { scanTargetClass, shouldCaptureScannerTarget, shouldShieldScannerTarget } from "./scan-targets.js";

function element(markup: string): Element {
  const host = document.createElement("div");
  host.innerHTML = markup;
  return host.firstElementChild!;
}

describe("scanTargetClass", () => {
  it.each([
    ["<div></div>", "captured"],
    ["<span tabindex='0'></span>", "captured"],
    ["<input data-scan='1'>", "captured"],
    ["<input data-scan='1' data-scan-central='1'>", "captured"],
    ["<button data-scan='1'></button>", "captured"],
    ["<button></button>", "shielded"],
    ["<a href='#'>x</a>", "shielded"],
    ["<select></select>", "shielded"],
    ["<summary></summary>", "shielded"],
    ["<input type='checkbox'>", "shielded"],
    ["<input type='SUBMIT'>", "shielded"],
    ["<input type='radio'>", "shielded"],
    ["<input type='range'>", "shielded"],
    ["<input type='file'>", "shielded"],
    ["<input type='color'>", "shielded"],
    ["<div role='button'></div>", "shielded"],
    ["<div role='switch'></div>", "shielded"],
    ["<li role='menuitem'></li>", "shielded"],
    ["<div role='spinbutton'></div>", "shielded"],
    ["<input>", "text-entry"],
    ["<input type='number'>", "text-entry"],
    ["<input type='search'>", "text-entry"],
    ["<textarea></textarea>", "text-entry"],
    ["<div role='textbox'></div>", "text-entry"],
    ["<div contenteditable='true'></div>", "text-entry"],
  ])("%s → %s", (markup, expected) => {
    expect(scanTargetClass(element(markup))).toBe(expected);
  });

  it("captures when nothing is focused", () => {
    expect(shouldCaptureScannerTarget(null)).toBe(true);
    expect(shouldShieldScannerTarget(null)).toBe(false);
  });
});
