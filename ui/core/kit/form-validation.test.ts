// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from "vitest";
import { h } from "./dom.js";
import { validateForm } from "./form-validation.js";

function form() {
  const email = h("input", { type: "email", required: true });
  const copies = h("input", { type: "number", min: "1", step: "1" });
  const element = h("form", null, h("label", null, "E-Mail", email), h("label", null, "Kopien", copies), h("button", { type: "submit" }, "OK"));
  document.body.append(element);
  const onValid = vi.fn();
  const controller = new AbortController();
  validateForm(element, onValid, controller.signal);
  return { element, email, copies, onValid, controller };
}
const problemOf = (control: HTMLElement) => (control.nextElementSibling?.classList.contains("field-error") ? control.nextElementSibling.textContent : null);

afterEach(() => document.body.replaceChildren());

describe("form validation through the kit", () => {
  it("leaves the engine's bubble out, marks every invalid field in German and focuses the first", () => {
    const { element, email, copies, onValid } = form();
    copies.value = "0";
    element.requestSubmit();
    expect(element.noValidate).toBe(true);
    expect(onValid).not.toHaveBeenCalled();
    expect([problemOf(email), problemOf(copies)]).toEqual(["Bitte ausfüllen.", "Mindestens 1."]);
    expect(email.getAttribute("aria-invalid")).toBe("true");
    expect(document.activeElement).toBe(email);
  });

  it("drops a mark as soon as its field is valid, and submits once everything is", () => {
    const { element, email, copies, onValid } = form();
    element.requestSubmit();
    email.value = "packer@demo.quarlon.de";
    email.dispatchEvent(new Event("input", { bubbles: true }));
    expect(problemOf(email)).toBeNull();
    expect(email.hasAttribute("aria-invalid")).toBe(false);
    element.requestSubmit();
    expect(onValid).toHaveBeenCalledOnce();
    expect(problemOf(copies)).toBeNull();
  });

  it("ends with its signal", () => {
    const { element, onValid, controller, email } = form();
    email.value = "packer@demo.quarlon.de";
    controller.abort();
    element.requestSubmit();
    expect(onValid).not.toHaveBeenCalled();
  });
});
