import { clear, h } from "./dom.js";
import { formatGermanDate, monthGrid, MONTHS_DE, WEEKDAYS_DE } from "./logic/german-date.js";

export interface CalendarPopupConfig {
  year: number;
  /** 1–12 */
  month: number;
  selectedIso: string;
  todayIso: string;
  onPick(iso: string): void;
}

/** The month calendar of the date field: browse months, pick a day. */
export function calendarPopup({ year, month, selectedIso, todayIso, onPick }: CalendarPopupConfig): HTMLElement {
  let shown = { year, month };
  const heading = h("span", { class: "calendar-month" });
  const grid = h("div", { class: "calendar-grid", role: "grid" });
  const step = (delta: number) => {
    const index = shown.year * 12 + (shown.month - 1) + delta;
    shown = { year: Math.floor(index / 12), month: (index % 12) + 1 };
    render();
  };

  function render(): void {
    heading.textContent = `${MONTHS_DE[shown.month - 1]} ${shown.year}`;
    clear(grid).append(
      h(
        "div",
        { class: "calendar-week calendar-weekdays", role: "row" },
        WEEKDAYS_DE.map((name) => h("span", { role: "columnheader" }, name)),
      ),
      ...monthGrid(shown.year, shown.month).map((week) =>
        h(
          "div",
          { class: "calendar-week", role: "row" },
          week.map((day) =>
            h(
              "button",
              {
                type: "button",
                class: ["calendar-day", !day.inMonth && "is-outside", day.iso === selectedIso && "is-selected", day.iso === todayIso && "is-today"],
                "aria-label": formatGermanDate(day.iso),
                "aria-pressed": String(day.iso === selectedIso),
                onClick: () => onPick(day.iso),
              },
              day.day,
            ),
          ),
        ),
      ),
    );
  }

  render();
  return h(
    "div",
    { class: "calendar-popup", role: "dialog", "aria-label": "Kalender" },
    h(
      "div",
      { class: "calendar-head" },
      h("button", { type: "button", class: "calendar-nav", "aria-label": "Monat zurück", onClick: () => step(-1) }, "‹"),
      heading,
      h("button", { type: "button", class: "calendar-nav", "aria-label": "Monat vor", onClick: () => step(1) }, "›"),
    ),
    grid,
  );
}
