// @vitest-environment happy-dom
import { describe, expect, it } from "vitest";
import type { CarrierStatusState } from "./carrier-status-state.js";
import { renderCarrierStatusLight } from "./carrier-status-light.js";
import type { Incident } from "./logic/carrier-status.js";

function open(carrierCode: string, state: Incident["state"], resolvedAt = ""): Incident {
  return { id: carrierCode, carrierCode, state, message: "weg", workaround: "", reportedAt: "", resolvedAt };
}

describe("header light", () => {
  it.each<[string, CarrierStatusState, { hidden: boolean; state: string; text: string; title: string }]>([
    [
      "a server without the route",
      { available: false, incidents: [], states: {}, loadedAt: null },
      { hidden: true, state: "ok", text: "Versender", title: "Alle Versender erreichbar" },
    ],
    [
      "nothing open",
      { available: true, incidents: [open("dhl", "down", "2026-12-01")], states: {}, loadedAt: 1 },
      { hidden: false, state: "ok", text: "Versender", title: "Alle Versender erreichbar" },
    ],
    [
      "a slow carrier",
      { available: true, incidents: [open("gls", "degraded")], states: { gls: "degraded" }, loadedAt: 1 },
      { hidden: false, state: "degraded", text: "Versender eingeschränkt", title: "Versender eingeschränkt" },
    ],
    [
      "one down among slow ones",
      { available: true, incidents: [open("gls", "degraded"), open("dpd", "down")], states: { gls: "degraded", dpd: "down" }, loadedAt: 1 },
      { hidden: false, state: "down", text: "Versender gestört", title: "Versender gestört" },
    ],
  ])("%s", (_name, state, expected) => {
    const button = document.createElement("button");
    renderCarrierStatusLight(button, state);
    expect({ hidden: button.hidden, state: button.dataset.state, text: button.textContent, title: button.title }).toEqual(expected);
    expect(button.querySelector(".carrier-light-dot")).not.toBeNull();
  });
});
