// @vitest-environment happy-dom
import { beforeEach, describe, expect, it } from "vitest";
import { dateField } from "./date-field.js";

const TODAY = () => new Date(2027, 2, 15, 10, 0);

function setup(config: Parameters<typeof dateField>[0] = {}) {
  const field = dateField({ today: TODAY, ...config });
  document.body.appendChild(field);
  const input = field.input;
  const error = field.querySelector<HTMLElement>(".date-error")!;
  const enter = (text: string) => {
    input.value = text;
    input.dispatchEvent(new Event("input", { bubbles: true }));
    input.dispatchEvent(new Event("blur"));
  };
  const button = field.querySelector<HTMLButtonElement>(".date-calendar-button")!;
  return { field, input, error, enter, button };
}

beforeEach(() => document.body.replaceChildren());

describe("dateField", () => {
  it("rewrites a valid entry as TT.MM.JJJJ on leaving and reads it as ISO", () => {
    const { field, input, error, enter } = setup();
    enter("1.2.27");
    expect(input.value).toBe("01.02.2027");
    expect(field.value).toBe("2027-02-01");
    expect(field.valid).toBe(true);
    expect(error.hidden).toBe(true);
  });

  it("reports the raw text of a date that does not exist and shows the error", () => {
    const { field, error, enter, input } = setup();
    enter("32.01.2027");
    expect(field.value).toBe("32.01.2027");
    expect(field.valid).toBe(false);
    expect(error.hidden).toBe(false);
    expect(error.textContent).toBe("Den 32.01.2027 gibt es nicht.");
    expect(input.getAttribute("aria-invalid")).toBe("true");
  });

  it("re-validates every change while an error is shown", () => {
    const { error, enter, input } = setup();
    enter("1.2");
    expect(error.textContent).toBe("Datum als TT.MM.JJJJ eingeben, z. B. 31.12.2027.");
    input.value = "1.2.28";
    input.dispatchEvent(new Event("input"));
    expect(error.hidden).toBe(true);
  });

  it("takes an ISO value, shows it German and defaults its label to MHD", () => {
    const { field, input } = setup({ value: "2027-12-31", id: "mhd" });
    expect(input.value).toBe("31.12.2027");
    expect(input.id).toBe("mhd");
    expect(input.getAttribute("aria-label")).toBe("MHD");
    expect(input.placeholder).toBe("TT.MM.JJJJ");
    field.value = "";
    expect(field.value).toBe("");
    expect(field.valid).toBe(true);
  });

  it("opens the calendar at the entered month, picks a day and notifies", () => {
    const { field, input, button } = setup({ value: "2027-12-24" });
    const changes: string[] = [];
    field.addEventListener("change", () => changes.push(field.value));
    button.click();
    expect(field.querySelector(".calendar-month")?.textContent).toBe("Dezember 2027");
    expect(field.querySelector(".calendar-day.is-selected")?.textContent).toBe("24");
    field.querySelector<HTMLButtonElement>(".calendar-nav[aria-label='Monat vor']")!.click();
    expect(field.querySelector(".calendar-month")?.textContent).toBe("Januar 2028");
    field.querySelector<HTMLButtonElement>(".calendar-day[aria-label='03.01.2028']")!.click();
    expect(input.value).toBe("03.01.2028");
    expect(changes).toEqual(["2028-01-03"]);
    expect(field.querySelector(".calendar-popup")).toBeNull();
    expect(document.activeElement).toBe(input);
  });

  it("opens at the current month without an entry, marking today; Escape closes without passing on", () => {
    const { field, button } = setup();
    button.click();
    expect(field.querySelector(".calendar-month")?.textContent).toBe("März 2027");
    expect(field.querySelector(".calendar-day.is-today")?.getAttribute("aria-label")).toBe("15.03.2027");
    let outside = false;
    document.addEventListener("keydown", () => (outside = true), { once: true });
    field.querySelector(".calendar-day")!.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true }));
    expect(field.querySelector(".calendar-popup")).toBeNull();
    expect(outside).toBe(false);
  });

  it("closes the calendar on a press outside and on a second button click; disabled closes it too", () => {
    const { field, button, input } = setup();
    button.click();
    document.body.dispatchEvent(new Event("pointerdown", { bubbles: true }));
    expect(field.querySelector(".calendar-popup")).toBeNull();
    button.click();
    button.click();
    expect(field.querySelector(".calendar-popup")).toBeNull();
    button.click();
    field.disabled = true;
    expect(field.querySelector(".calendar-popup")).toBeNull();
    expect([input.disabled, button.disabled, field.disabled]).toEqual([true, true, true]);
  });
});
