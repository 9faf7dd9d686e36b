// @vitest-environment happy-dom
import { beforeEach, describe, expect, it } from "vitest";
import { guard } from "./guard.js";
import { deferred } from "../deferred.fixture.js";

describe("guard", () => {
  let button: HTMLButtonElement;

  beforeEach(() => {
    document.body.replaceChildren();
    button = document.createElement("button");
    document.body.appendChild(button);
  });

  it("swallows a second click while the first call runs, and marks the button busy meanwhile", async () => {
    const pending = deferred();
    let calls = 0;
    const handler = guard(() => {
      calls++;
      return pending.promise;
    });
    const clicks: Promise<void>[] = [];
    button.addEventListener("click", (event) => clicks.push(handler(event)));

    button.click();
    expect(button.disabled).toBe(true);
    expect(button.getAttribute("aria-busy")).toBe("true");
    button.dispatchEvent(new MouseEvent("click", { cancelable: true }));
    await clicks[1];
    expect(calls).toBe(1);

    pending.resolve();
    await clicks[0];
    expect(button.disabled).toBe(false);
    expect(button.hasAttribute("aria-busy")).toBe(false);

    button.click();
    await clicks[2];
    expect(calls).toBe(2);
  });

  it("swallows a second call on an element without a disabled state (a link, a form)", async () => {
    const pending = deferred();
    let calls = 0;
    const link = document.body.appendChild(document.createElement("a"));
    const handler = guard(() => {
      calls++;
      return pending.promise;
    });
    const first = handler({ currentTarget: link } as unknown as Event);
    const second = new Event("submit", { cancelable: true });
    Object.defineProperty(second, "currentTarget", { value: link });
    await handler(second);
    expect(calls).toBe(1);
    expect(second.defaultPrevented).toBe(true);
    expect(link.getAttribute("aria-busy")).toBe("true");
    pending.resolve();
    await first;
    expect(link.hasAttribute("aria-busy")).toBe(false);
  });

  it("restores a button that was disabled before", async () => {
    button.disabled = true;
    await guard(() => {})({ currentTarget: button } as unknown as Event);
    expect(button.disabled).toBe(true);
  });

  it("shows a failure as an error toast under the title and becomes usable again", async () => {
    const handler = guard(
      async () => {
        throw Object.assign(new Error("Karton unbekannt."), { code: "CARTON_UNKNOWN" });
      },
      { title: "Packmittel speichern" },
    );
    await handler({ currentTarget: button } as unknown as Event);
    const shown = document.querySelector(".toast-error");
    expect(shown?.querySelector(".toast-title")?.textContent).toBe("Packmittel speichern");
    expect(shown?.querySelector(".toast-message")?.textContent).toBe("Karton unbekannt. (CARTON_UNKNOWN)");
    expect(button.disabled).toBe(false);
  });
});
