// The small connection indicator in the top bar: a dot and a word for the stream's state.
import { h } from "../kit/dom.js";
import type { ConnectionState } from "./event-types.js";
import type { StatusSource } from "./missed-events.js";
import { sse } from "./wms-events.js";
import type { Release } from "../kit/logic/release.js";

const LABELS: Record<ConnectionState, string> = {
  on: "Live",
  err: "Verbindungsfehler",
  ended: "Sitzung beendet",
  off: "Offline",
};

/** Until the stream has published a state the indicator reads "Offline". */
function show(indicator: HTMLElement, label: Text, state: ConnectionState | null): void {
  indicator.classList.toggle("on", state === "on");
  indicator.classList.toggle("err", state === "err" || state === "ended");
  label.data = LABELS[state ?? "off"];
}

/** Mounts the indicator into `host` (the top bar's slot); returns the teardown. */
export function mountRealtimeIndicator(host: HTMLElement, source: StatusSource = sse): Release {
  const label = document.createTextNode("");
  const indicator = h("span", { class: "rt-indicator", title: "Realtime-Verbindung" }, h("span", { class: "rt-dot" }), label);
  show(indicator, label, source.status);
  host.appendChild(indicator);
  const unsubscribe = source.on("status", (state) => show(indicator, label, state));
  return () => {
    unsubscribe();
    indicator.remove();
  };
}
