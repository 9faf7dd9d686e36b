import { calendarPopup } from "./calendar-popup.js";
import { h } from "./dom.js";
import { formatGermanDate, localIsoDate, parseGermanDate } from "./logic/german-date.js";

export interface DateFieldConfig {
  /** ISO date. */
  value?: string;
  disabled?: boolean;
  id?: string;
  ariaLabel?: string;
  style?: string | Record<string, string>;
  /** Today's date for the calendar; the station's clock by default. */
  today?: () => Date;
}

/** The German date field, with the interface of one date input. */
export interface DateFieldElement extends HTMLDivElement {
  /** The ISO date when valid (empty when blank), else the trimmed raw text. */
  value: string;
  disabled: boolean;
  readonly valid: boolean;
  readonly input: HTMLInputElement;
}

let errorCounter = 0;

export function dateField({ value = "", disabled = false, id, ariaLabel = "MHD", style, today = () => new Date() }: DateFieldConfig = {}): DateFieldElement {
  const errorId = `date-field-error-${++errorCounter}`;
  const input = h("input", {
    type: "text",
    class: "date-input",
    id,
    placeholder: "TT.MM.JJJJ",
    inputmode: "numeric",
    autocomplete: "off",
    "aria-label": ariaLabel,
    "aria-describedby": errorId,
  });
  const button = h(
    "button",
    { type: "button", class: "date-calendar-button", title: "Kalender", "aria-label": "Kalender öffnen", "aria-expanded": "false" },
    "📅",
  );
  const error = h("div", { class: "date-error", id: errorId, hidden: true });
  const field = h("div", { class: "date-field", style }, h("div", { class: "date-row" }, input, button), error) as DateFieldElement;
  let calendar: HTMLElement | null = null;

  function validate(rewrite: boolean): void {
    const result = parseGermanDate(input.value);
    error.hidden = result.ok;
    error.textContent = result.ok ? "" : result.error;
    input.setAttribute("aria-invalid", String(!result.ok));
    if (result.ok && rewrite && result.iso) input.value = formatGermanDate(result.iso);
  }

  const onOutsidePress = (event: Event) => {
    if (!field.contains(event.target as Node)) closeCalendar();
  };

  function openCalendar(): void {
    const entered = parseGermanDate(input.value);
    const todayIso = localIsoDate(today());
    const shownIso = entered.ok && entered.iso ? entered.iso : todayIso;
    calendar = calendarPopup({
      year: Number(shownIso.slice(0, 4)),
      month: Number(shownIso.slice(5, 7)),
      selectedIso: entered.ok ? entered.iso : "",
      todayIso,
      onPick: (iso) => {
        input.value = formatGermanDate(iso);
        validate(true);
        closeCalendar();
        input.dispatchEvent(new Event("input", { bubbles: true }));
        input.dispatchEvent(new Event("change", { bubbles: true }));
        input.focus();
      },
    });
    field.appendChild(calendar);
    button.setAttribute("aria-expanded", "true");
    document.addEventListener("pointerdown", onOutsidePress, true);
  }

  function closeCalendar(): void {
    document.removeEventListener("pointerdown", onOutsidePress, true);
    calendar?.remove();
    calendar = null;
    button.setAttribute("aria-expanded", "false");
  }

  input.addEventListener("blur", () => validate(true));
  input.addEventListener("input", () => {
    if (!error.hidden) validate(false);
  });
  button.addEventListener("click", () => (calendar ? closeCalendar() : openCalendar()));
  field.addEventListener("keydown", (event) => {
    if (event.key !== "Escape" || !calendar) return;
    event.preventDefault();
    event.stopPropagation();
    closeCalendar();
    input.focus();
  });

  Object.defineProperties(field, {
    value: {
      get: () => {
        const result = parseGermanDate(input.value);
        return result.ok ? result.iso : input.value.trim();
      },
      set: (next: string) => {
        input.value = formatGermanDate(next ?? "");
        validate(true);
      },
    },
    disabled: {
      get: () => input.disabled,
      set: (next: boolean) => {
        input.disabled = Boolean(next);
        button.disabled = Boolean(next);
        if (next) closeCalendar();
      },
    },
    valid: { get: () => parseGermanDate(input.value).ok },
    input: { value: input },
    focus: { value: () => input.focus() },
  });
  field.value = value;
  field.disabled = disabled;
  return field;
}
