// "Aktueller Messwert": the test reading, the search and test buttons, and whether the packing
// station takes the live weight.
import { guard, h } from "../../core/kit/index.js";
import type { ScaleViewModel } from "./scale-view-model.js";

export const SEARCH_LABEL = "Waage finden";
export const SEARCHING_LABEL = "Waage wird gesucht …";
export const SEARCH_DESKTOP_ONLY = "Automatische Suche ist nur in der Desktop-App möglich.";
export const TEST_DESKTOP_ONLY = "Test nur in der Desktop-App möglich.";
export const DEVICE_ACTIONS_DESKTOP_ONLY = "Waage finden und Test wiegen gibt es nur in der Desktop-App.";

export function livePanel(model: ScaleViewModel): HTMLElement {
  const reading = model.follow(h("div", { class: "scale-reading", "aria-live": "polite" }), (element) => {
    element.textContent = model.reading.text;
    element.classList.toggle("is-unstable", model.reading.stable === false);
  });
  const stability = model.follow(h("div", { class: "scale-stability" }), (element) => {
    const { stable } = model.reading;
    element.textContent = stable === null ? "" : stable ? "stabil" : "schwankt …";
    element.hidden = stable === null;
  });
  const portLine = model.follow(h("div", { class: "scale-port-line" }), (element) => {
    const { port } = model.config;
    element.textContent = port ? `Anschluss ${port}` : "Noch kein Anschluss gewählt";
  });

  const desktopOnly = !model.hostPresent;
  const search = h("button", { type: "button", class: "scale-search", disabled: desktopOnly, title: desktopOnly ? SEARCH_DESKTOP_ONLY : false }, SEARCH_LABEL);
  search.addEventListener(
    "click",
    guard((event) => model.findScale(event), { title: "Waage automatisch finden" }),
  );
  const test = h(
    "button",
    {
      type: "button",
      class: ["primary", "scale-test"],
      disabled: desktopOnly,
      title: desktopOnly ? TEST_DESKTOP_ONLY : false,
      onClick: () => model.startTest(),
    },
    "⚖ Test wiegen",
  );
  const stop = model.follow(h("button", { type: "button", class: "scale-stop", onClick: () => model.stopTest() }, "■ Stop"), (button) => {
    button.disabled = !model.testing;
  });

  const enabled = h("input", {
    type: "checkbox",
    checked: model.config.enabled,
    onChange: () => {
      enabled.checked = model.save({ enabled: enabled.checked }).enabled;
    },
  });

  return h(
    "aside",
    { class: "scale-live" },
    h("h3", { class: "scale-section-title" }, "Aktueller Messwert"),
    reading,
    stability,
    portLine,
    h("div", { class: "scale-actions" }, search, test, stop),
    desktopOnly ? h("p", { class: "scale-hint scale-actions-note" }, DEVICE_ACTIONS_DESKTOP_ONLY) : null,
    h(
      "label",
      { class: "scale-enable" },
      enabled,
      h(
        "span",
        null,
        h("span", { class: "scale-enable-title" }, "Gewicht automatisch übernehmen"),
        h("span", { class: "scale-hint" }, "Live-Gewicht ins Gewichtsfeld am Packtisch"),
      ),
    ),
    h("p", { class: "scale-hint" }, "Der Packtisch zieht die Tara des gewählten Packmittels selbst ab – an der Waage muss dafür nichts eingestellt werden."),
  );
}
