// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ApiError } from "../api/error.js";
import { closeAllModals } from "../kit/index.js";
import type { CarrierStatusState } from "./carrier-status-state.js";
import { openCarrierStatusDialog, type CarrierStatusCalls } from "./carrier-status-dialog.js";
import type { Incident } from "./logic/carrier-status.js";

const GLS_DOWN: Incident = {
  id: "i-1",
  carrierCode: "gls",
  state: "down",
  message: "Portal weg",
  workaround: "",
  reportedAt: "2026-12-01T08:00:00Z",
  resolvedAt: "",
};
const OPEN: CarrierStatusState = { available: true, incidents: [GLS_DOWN], states: { gls: "down" }, loadedAt: 1 };

beforeEach(() => document.body.replaceChildren());
afterEach(() => {
  closeAllModals();
  vi.restoreAllMocks();
});

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
const toasts = () => [...document.querySelectorAll(".toast")].map((toast) => toast.textContent);
const problem = () => document.querySelector<HTMLElement>(".carrier-report-problem")!;
const control = <T extends HTMLElement>(name: string) => document.querySelector<T>(`.carrier-report [name='${name}']`)!;

function calls(overrides: Partial<CarrierStatusCalls> = {}): CarrierStatusCalls {
  return { refresh: vi.fn(async () => OPEN), report: vi.fn(async () => ({})), resolve: vi.fn(async () => ({})), ...overrides };
}

async function submitReport(): Promise<void> {
  document.querySelector<HTMLFormElement>(".carrier-report")!.requestSubmit();
  await settle();
}

describe("carrier status dialog", () => {
  it("offers the given carriers; a report is checked before it is sent, sent trimmed, and the texts cleared", async () => {
    const deps = calls();
    await openCarrierStatusDialog(["gls", "dpd"], deps);
    expect([...control<HTMLSelectElement>("carrierCode").options].map((option) => option.textContent)).toEqual(["Versender wählen …", "GLS", "DPD"]);

    control<HTMLInputElement>("message").value = "ok";
    await submitReport();
    expect(problem().textContent).toBe("Versender wählen.");
    control<HTMLSelectElement>("carrierCode").value = "dpd";
    await submitReport();
    expect(problem().textContent).toBe("Kurz beschreiben, was nicht geht.");
    expect(deps.report).not.toHaveBeenCalled();

    control<HTMLSelectElement>("state").value = "degraded";
    control<HTMLInputElement>("message").value = "  Etiketten langsam ";
    control<HTMLInputElement>("workaround").value = " GLS nehmen ";
    await submitReport();
    expect(deps.report).toHaveBeenCalledWith({ carrierCode: "dpd", state: "degraded", message: "Etiketten langsam", workaround: "GLS nehmen" });
    expect(problem().hidden).toBe(true);
    expect([control<HTMLInputElement>("message").value, control<HTMLInputElement>("workaround").value]).toEqual(["", ""]);
    expect(deps.refresh).toHaveBeenLastCalledWith(true);
  });

  it("a refused report keeps the texts and says so under 'Systemstatus'", async () => {
    await openCarrierStatusDialog([], calls({ report: vi.fn(async () => Promise.reject(new ApiError("Keine Berechtigung", 403))) }));
    control<HTMLInputElement>("carrierCode").value = "gls";
    control<HTMLInputElement>("message").value = "Portal weg";
    await submitReport();
    expect(toasts()).toEqual(["SystemstatusKeine Berechtigung"]);
    expect(control<HTMLInputElement>("message").value).toBe("Portal weg");
  });

  it("'Behoben' resolves and reloads; after a refusal it can be pressed again", async () => {
    const resolve = vi.fn<CarrierStatusCalls["resolve"]>().mockRejectedValueOnce(new ApiError("Serverfehler", 500)).mockResolvedValueOnce({});
    const refresh = vi
      .fn<CarrierStatusCalls["refresh"]>()
      .mockResolvedValueOnce(OPEN)
      .mockResolvedValue({ ...OPEN, incidents: [{ ...GLS_DOWN, resolvedAt: "x" }], states: {} });
    await openCarrierStatusDialog([], calls({ resolve, refresh }));
    const button = document.querySelector<HTMLButtonElement>(".carrier-incident-resolve")!;
    button.click();
    await settle();
    expect(button.disabled).toBe(false);
    expect(document.querySelector(".carrier-incident")).not.toBeNull();

    button.click();
    await settle();
    await settle();
    expect(resolve).toHaveBeenLastCalledWith("i-1");
    expect(toasts()).toContain("SystemstatusGLS: Störung als behoben gemeldet.");
    expect(document.querySelector(".carrier-incidents-none")?.textContent).toBe("Keine offene Störung gemeldet.");
  });

  it("a server without the status gets a warning and no dialog", async () => {
    const handle = await openCarrierStatusDialog([], calls({ refresh: vi.fn(async () => ({ available: false, incidents: [], states: {}, loadedAt: null })) }));
    expect(handle).toBeNull();
    expect(document.querySelector(".modal")).toBeNull();
    expect(toasts()).toEqual(["SystemstatusDieses Quarlon kennt den Systemstatus noch nicht."]);
  });
});
