// @vitest-environment happy-dom
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { Api } from "../../../core/api/api.js";
import { ApiError } from "../../../core/api/error.js";
import type { ViewContext } from "../../../core/shell/view-contract.js";
import { cartJob, endCartContext } from "../carts/index.js";
import { restoreSession } from "./restore.js";
import { PACK_SESSION_KEY } from "./session-store.js";

const NOW = Date.parse("2027-03-01T09:30:00Z");
const orderJob = {
  v: 1,
  ts: NOW - 60_000,
  view: "pack",
  cartContext: false,
  pack: { orderId: "o-1", orderNumber: "1001", packed: [1], want: [2], keys: ["l:l-1#0"], shipments: ["f-1"] },
};

function setup(answer: () => Promise<unknown>) {
  const navigate = vi.fn(async () => true);
  const ctx = { navigate } as unknown as ViewContext;
  const api = { order: vi.fn(answer) } as unknown as Api;
  return { navigate, run: () => restoreSession(ctx, new AbortController().signal, { api, now: () => NOW }) };
}

const toasts = () => [...document.querySelectorAll(".toast-message")].map((toast) => toast.textContent);
const stored = () => localStorage.getItem(PACK_SESSION_KEY);
const open = {
  id: "o-1",
  order_number: "1001",
  status: "PENDING",
  fulfillment_status: "PARTIALLY_SHIPPED",
  fulfillments: [{ id: "f-1", tracking_number: "T-1" }],
};

beforeEach(() => {
  document.body.replaceChildren();
  localStorage.clear();
  endCartContext();
});

describe("resuming a saved order", () => {
  it.each([
    ["still open: the pack view opens to resume it", async () => ({ data: open }), "resumed", true, null],
    [
      "labelled meanwhile: discarded",
      async () => ({ data: { ...open, fulfillments: [...open.fulfillments, { id: "f-2", tracking_number: "T-2" }] } }),
      "discarded",
      false,
      "Auftrag 1001 bereits versendet — Vorgang verworfen.",
    ],
    [
      "cancelled: discarded",
      async () => ({ data: { ...open, status: "CANCELLED" } }),
      "discarded",
      false,
      "Auftrag 1001 bereits abgeschlossen — Vorgang verworfen.",
    ],
    [
      "gone from the server: discarded",
      () => Promise.reject(new ApiError("Nicht gefunden", 404)),
      "discarded",
      false,
      "Auftrag 1001 nicht mehr vorhanden — Vorgang verworfen.",
    ],
    [
      "no answer: kept for a later try",
      () => Promise.reject(new ApiError("Keine Verbindung", 0)),
      "kept",
      true,
      "Auftrag 1001 kann ohne Antwort des Servers nicht fortgesetzt werden — der Vorgang bleibt gespeichert.",
    ],
  ])("%s", async (_name, answer, outcome, keptJob, warning) => {
    localStorage.setItem(PACK_SESSION_KEY, JSON.stringify(orderJob));
    const { navigate, run } = setup(answer);
    expect(await run()).toBe(outcome);
    expect(stored() !== null).toBe(keptJob);
    if (outcome === "resumed") expect(navigate).toHaveBeenCalledWith("pack", { params: { orderId: "o-1", resume: "1" } });
    else expect(navigate).not.toHaveBeenCalled();
    expect(toasts()).toEqual(warning ? [warning] : []);
  });
});

it("a saved cart takes over the cart job with its compartments and opens the cart view", async () => {
  const entry = (code: string, packed: boolean) => ({
    compartment_code: code,
    compartment_display_code: code,
    order_id: `o-${code}`,
    items: [{ variant_id: "v", qty: 1 }],
    packed,
  });
  localStorage.setItem(
    PACK_SESSION_KEY,
    JSON.stringify({
      v: 1,
      ts: NOW,
      view: "cart",
      cartContext: true,
      cart: { id: "c-7", barcode: "PW-7", operational_status: "at_station", label: "7" },
      cartFaecher: [entry("A-01", true), entry("A-02", false), { broken: true }],
    }),
  );
  const { navigate, run } = setup(async () => null);
  expect(await run()).toBe("resumed");
  expect(cartJob()).toMatchObject({ cartContext: true, cart: { id: "c-7", label: "7" }, strategy: "per_order" });
  expect(cartJob()?.entries.map((e) => [e.compartment_code, e.packed])).toEqual([
    ["A-01", true],
    ["A-02", false],
  ]);
  expect(navigate).toHaveBeenCalledWith("pack", { params: { cart: "c-7" } });
  expect(toasts()).toEqual(["Wagen-Abladen fortgesetzt."]);
});

it("a snapshot too old is removed and nothing opens", async () => {
  localStorage.setItem(PACK_SESSION_KEY, JSON.stringify({ ...orderJob, ts: NOW - 43_200_001 }));
  const { navigate, run } = setup(async () => ({ data: open }));
  expect(await run()).toBe("discarded");
  expect(stored()).toBeNull();
  expect(navigate).not.toHaveBeenCalled();
});
