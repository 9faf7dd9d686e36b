// The header's traffic light: a dot in the colour of the worst open disruption and its label,
// hidden while the server does not offer the carrier status. A click opens the status dialog.
import { errorToast, h } from "../kit/index.js";
import type { Release } from "../kit/logic/release.js";
import { onCarrierStatus, type CarrierStatusState } from "./carrier-status-state.js";
import { openCarrierStatusDialog } from "./carrier-status-dialog.js";
import { overallState, STATE_LABEL } from "./logic/carrier-status.js";

/** The light's text: "Versender" while all are reachable, else the overall label. */
export function lightText(state: CarrierStatusState): string {
  const overall = overallState(state.incidents);
  return overall === "ok" ? "Versender" : STATE_LABEL[overall];
}

export function renderCarrierStatusLight(button: HTMLButtonElement, state: CarrierStatusState): void {
  const overall = overallState(state.incidents);
  button.hidden = !state.available;
  button.dataset.state = overall;
  button.title = STATE_LABEL[overall];
  button.setAttribute("aria-label", `Systemstatus der Versender: ${STATE_LABEL[overall]}`);
  button.replaceChildren(h("span", { class: "carrier-light-dot", "aria-hidden": "true" }), h("span", { class: "carrier-light-text" }, lightText(state)));
}

/** Keeps `button` in step with the shared carrier status; the release stops that. */
export function bindCarrierStatusLight(button: HTMLButtonElement, open: () => Promise<unknown> = () => openCarrierStatusDialog()): Release {
  const controller = new AbortController();
  let opening = false;
  button.addEventListener(
    "click",
    () => {
      if (opening) return;
      opening = true;
      open()
        .catch((error: unknown) => errorToast(error, "Systemstatus"))
        .finally(() => (opening = false));
    },
    { signal: controller.signal },
  );
  const stop = onCarrierStatus((state) => renderCarrierStatusLight(button, state));
  return () => {
    controller.abort();
    stop();
  };
}
