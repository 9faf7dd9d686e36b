// "Systemstatus der Versender": the open disruptions, "Behoben" for each, and the form that reports
// a new one. Every station sees a report at once, so each change reloads the shared state.
import { api } from "../api/api.js";
import { errorToast, fmtDate, h, openModal, toast, type ModalHandle } from "../kit/index.js";
import { createLifetime } from "../kit/lifetime.js";
import { tieModal } from "../kit/modal-lifetime.js";
import { refreshCarrierStatus, type CarrierStatusState } from "./carrier-status-state.js";
import { INCIDENT_LABEL, incidentBody, isOpen, type Incident, type IncidentBody } from "./logic/carrier-status.js";

export const STATUS_DIALOG_TITLE = "Systemstatus der Versender";
export const STATUS_UNKNOWN_TEXT = "Dieses Quarlon kennt den Systemstatus noch nicht.";
export const STATUS_INTRO = "Eine Meldung sehen alle Stationen sofort. Gestörte Versender sind am Packplatz gekennzeichnet und fehlen beim Label ohne Auftrag.";
export const NO_INCIDENT_TEXT = "Keine offene Störung gemeldet.";

export interface CarrierStatusCalls {
  refresh(force: boolean): Promise<CarrierStatusState>;
  report(body: IncidentBody): Promise<unknown>;
  resolve(id: string): Promise<unknown>;
}

const STATION_CALLS: CarrierStatusCalls = {
  refresh: refreshCarrierStatus,
  report: (body) => api.reportCarrierIncident({ ...body }, { idempotency: true }),
  resolve: (id) => api.resolveCarrierIncident(id, { idempotency: true }),
};

const STATE_OPTIONS: ReadonlyArray<[string, string]> = [
  ["down", "gestört — nichts geht"],
  ["degraded", "eingeschränkt — langsam oder teilweise"],
];

/**
 * Opens the dialog after a forced refresh; `carriers` fill the report's carrier select. A server
 * without the carrier status gets a warning instead, and null comes back.
 */
export async function openCarrierStatusDialog(carriers: readonly string[] = [], calls: CarrierStatusCalls = STATION_CALLS): Promise<ModalHandle | null> {
  const first = await calls.refresh(true);
  if (!first.available) {
    toast(STATUS_UNKNOWN_TEXT, { type: "warn", title: "Systemstatus" });
    return null;
  }

  const lifetime = createLifetime();
  const list = h("div", { class: "carrier-incidents" });
  const report = reportForm(carriers, calls, () => void reload());

  function render(state: CarrierStatusState): void {
    const open = state.incidents.filter(isOpen);
    if (open.length === 0) list.replaceChildren(h("p", { class: "carrier-incidents-none" }, NO_INCIDENT_TEXT));
    else list.replaceChildren(...open.map((incident) => incidentCard(incident, () => resolve(incident))));
  }

  async function reload(): Promise<void> {
    const state = await calls.refresh(true);
    if (!lifetime.released) render(state);
  }

  /** True when the server took it; the card then goes with the reload. */
  async function resolve(incident: Incident): Promise<boolean> {
    try {
      await calls.resolve(incident.id);
    } catch (error) {
      errorToast(error, "Systemstatus");
      return false;
    }
    toast(`${incident.carrierCode.toUpperCase()}: Störung als behoben gemeldet.`, { title: "Systemstatus" });
    await reload();
    return true;
  }

  render(first);
  const handle = openModal({
    title: STATUS_DIALOG_TITLE,
    wide: true,
    body: h("div", { class: "carrier-status-dialog" }, h("p", { class: "carrier-status-intro" }, STATUS_INTRO), list, report.element),
    actions: [{ label: "Schließen", class: "ghost" }],
  });
  tieModal(handle, lifetime);
  report.listen(lifetime.signal);
  return handle;
}

function incidentCard(incident: Incident, onResolve: () => Promise<boolean>): HTMLElement {
  const resolveButton = h("button", { type: "button", class: "ghost carrier-incident-resolve" }, "Behoben");
  resolveButton.addEventListener("click", () => {
    resolveButton.disabled = true;
    void onResolve().then((resolved) => (resolveButton.disabled = resolved));
  });
  return h(
    "article",
    { class: ["carrier-incident", `is-${incident.state}`], dataset: { carrier: incident.carrierCode } },
    h(
      "div",
      { class: "carrier-incident-head" },
      h("b", { class: "carrier-incident-code" }, incident.carrierCode.toUpperCase()),
      h("span", { class: ["badge", "carrier-incident-state", `is-${incident.state}`] }, INCIDENT_LABEL[incident.state]),
      h("span", { class: "carrier-incident-since" }, `seit ${fmtDate(incident.reportedAt)}`),
      resolveButton,
    ),
    h("p", { class: "carrier-incident-message" }, incident.message),
    incident.workaround ? h("p", { class: "carrier-incident-workaround" }, `Stattdessen: ${incident.workaround}`) : null,
  );
}

interface ReportForm {
  element: HTMLElement;
  listen(signal: AbortSignal): void;
}

function reportForm(carriers: readonly string[], calls: CarrierStatusCalls, onReported: () => void): ReportForm {
  const carrier: HTMLInputElement | HTMLSelectElement =
    carriers.length > 0
      ? h(
          "select",
          { name: "carrierCode", "aria-label": "Versender" },
          h("option", { value: "" }, "Versender wählen …"),
          ...carriers.map((code) => h("option", { value: code }, code.toUpperCase())),
        )
      : h("input", { type: "text", name: "carrierCode", placeholder: "Versender, z. B. gls", "aria-label": "Versender", autocomplete: "off" });
  const state = h("select", { name: "state", "aria-label": "Zustand" }, ...STATE_OPTIONS.map(([value, label]) => h("option", { value }, label)));
  const message = h("input", { type: "text", name: "message", placeholder: "Was geht nicht?", "aria-label": "Was geht nicht?", autocomplete: "off" });
  const workaround = h("input", {
    type: "text",
    name: "workaround",
    placeholder: "Was stattdessen tun? (optional)",
    "aria-label": "Was stattdessen tun? (optional)",
    autocomplete: "off",
  });
  const problem = h("p", { class: "carrier-report-problem", role: "alert", hidden: true });
  const submit = h("button", { type: "submit", class: "primary carrier-report-submit" }, "Störung melden");
  const form = h(
    "form",
    { class: "carrier-report", novalidate: true },
    h("h3", null, "Neue Störung"),
    h("div", { class: "carrier-report-fields" }, carrier, state, message, workaround),
    problem,
    submit,
  );

  let sending = false;
  async function send(): Promise<void> {
    if (sending) return;
    const result = incidentBody({ carrierCode: carrier.value, state: state.value, message: message.value, workaround: workaround.value });
    problem.hidden = !("error" in result);
    if ("error" in result) {
      problem.textContent = result.error;
      return;
    }
    sending = true;
    submit.disabled = true;
    try {
      await calls.report(result.body);
      for (const text of [message, workaround, carrier]) if (text instanceof HTMLInputElement) text.value = "";
      onReported();
    } catch (error) {
      errorToast(error, "Systemstatus");
    } finally {
      sending = false;
      submit.disabled = false;
    }
  }

  return {
    element: form,
    listen(signal) {
      form.addEventListener(
        "submit",
        (event) => {
          event.preventDefault();
          void send();
        },
        { signal },
      );
    },
  };
}
