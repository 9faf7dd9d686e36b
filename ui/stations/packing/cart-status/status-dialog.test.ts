// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { BASE_URL, jsonResponse } from "../../../core/api/api.fixture.js";
import { Api } from "../../../core/api/api.js";
import type { ApiFetch } from "../../../core/api/client.js";
import { closeAllModals } from "../../../core/kit/index.js";
import { watchLeaks, type LeakWatch } from "../../../core/kit/leak-check.fixture.js";
import type { ViewContext } from "../../../core/shell/view-contract.js";
import { createStore, KEY_TOKEN } from "../../../core/storage/session-store.js";
import { openPackwagenStatusDialog } from "./status-dialog.js";

/** A server whose answers a test hands out per path, when it wants; every request is recorded. */
function scriptedServer() {
  const sent: Array<{ method: string; path: string; body: unknown; signal: AbortSignal | null | undefined }> = [];
  const waiting = new Map<string, Array<(response: Response) => void>>();
  const fixed = new Map<string, () => Response>();
  const fetch: ApiFetch = (url, init) => {
    const path = new URL(url).pathname;
    const key = `${init.method ?? "GET"} ${path}`;
    sent.push({ method: init.method ?? "GET", path, body: init.body ? JSON.parse(String(init.body)) : undefined, signal: init.signal });
    const answer = fixed.get(key);
    if (answer) return Promise.resolve(answer());
    return new Promise<Response>((resolve) => waiting.set(key, [...(waiting.get(key) ?? []), resolve]));
  };
  const values = new Map([[KEY_TOKEN, "tok-1"]]);
  const store = createStore(() => ({
    get: async (key) => values.get(key) ?? null,
    set: async (key, value) => void values.set(key, value),
    delete: async (key) => void values.delete(key),
    configuredBaseUrl: async () => BASE_URL,
  }));
  return {
    api: new Api({ store, fetch }),
    sent,
    answer(key: string, data: unknown, status = 200) {
      fixed.set(key, () => jsonResponse(status, status < 400 ? { success: true, data } : data));
    },
    /** Answers the oldest waiting request of `key`. */
    release(key: string, data: unknown) {
      const queue = waiting.get(key) ?? [];
      const resolve = queue.shift();
      if (!resolve) throw new Error(`nothing waits for ${key}`);
      resolve(jsonResponse(200, { success: true, data }));
    },
  };
}

const cart = (n: number, status: string) => ({
  id: `cart-${n}`,
  warehouse_id: "wh-1",
  barcode: `PU-00${n}`,
  label: String(n),
  operational_status: status,
  type_name: null,
});
const cancelledTask = (n: number) => ({
  id: `task-${n}`,
  status: "cancelled",
  taskType: "wave_consolidation",
  waveId: `wave000${n}`,
  metadata: { source_order_ids: ["o1"] },
  lines: [{ status: "picked", quantityPicked: 1 }],
});
const preview = (barcode: string, sku: string) => ({
  canRelease: true,
  cart: { barcode },
  blockers: [],
  pickedLines: [{ sku, quantityPicked: 1 }],
  affectedOrders: [{ id: "o1", orderNumber: "#1", fulfillmentStatus: "UNSHIPPED", closed: false }],
  pickedQuantity: 1,
  digitalContentsQuantity: 0,
});

/** Two stuck carts of cancelled waves and a free one, all bindings readable. */
function stuckCarts(server: ReturnType<typeof scriptedServer>) {
  server.answer("GET /api/tenant/packwagen", { carts: [cart(1, "assigned"), cart(2, "assigned"), cart(3, "free")] });
  for (const n of [1, 2]) {
    server.answer(`GET /api/tenant/packwagen/cart-${n}/deposit-plan`, {
      cartId: `cart-${n}`,
      taskId: `task-${n}`,
      plan: { taskId: `task-${n}`, cartId: `cart-${n}`, strategy: "per_order", instructions: [] },
    });
    server.answer(`GET /api/tenant/pick-tasks/task-${n}`, cancelledTask(n));
  }
}

const ctx = (role: string) => ({ tenant: { id: "t-1", role } }) as unknown as ViewContext;
const settle = async () => {
  for (let i = 0; i < 5; i++) await new Promise((resolve) => setTimeout(resolve, 0));
};
const rowOf = (label: string) =>
  [...document.querySelectorAll<HTMLTableRowElement>(".cart-status-table > tbody > tr")].find((row) => row.cells[0]?.textContent === `Nr. ${label}`)!;
const buttonIn = (root: ParentNode, text: string) => [...root.querySelectorAll<HTMLButtonElement>("button")].find((button) => button.textContent === text);
const checkText = () => document.querySelector(".cart-check")?.textContent ?? "";

let leaks: LeakWatch;
beforeEach(() => {
  document.body.replaceChildren();
  leaks = watchLeaks();
});
afterEach(async () => {
  try {
    closeAllModals();
    await settle();
    expect(leaks.leftovers()).toEqual([]);
  } finally {
    leaks.stop();
  }
});

describe("Packwagen — Status", () => {
  it("without a station warehouse says so and reads nothing", async () => {
    const server = scriptedServer();
    openPackwagenStatusDialog(null, ctx("admin"), vi.fn(), server.api);
    await settle();
    expect(document.querySelector(".cart-status-counter")?.textContent).toBe("—");
    expect(document.querySelector(".cart-status-content")?.textContent).toBe("Kein Lager gewählt (oben im Badge wählen).");
    expect(server.sent).toEqual([]);
  });

  it("a failed cart list says so in the dialog and in a toast", async () => {
    const server = scriptedServer();
    server.answer("GET /api/tenant/packwagen", { success: false, error: "Datenbank nicht erreichbar", code: "DB_DOWN" }, 503);
    openPackwagenStatusDialog("wh-1", ctx("member"), vi.fn(), server.api);
    await settle();
    expect(document.querySelector(".cart-status-content")?.textContent).toBe("Wagen konnten nicht geladen werden.");
    expect(document.querySelector(".cart-status-counter")?.textContent).toBe("—");
    expect(document.querySelector(".toast")?.textContent).toContain("Packwagen");
  });

  it("only the newest emergency check shows its preview; the older one is cut off", async () => {
    const server = scriptedServer();
    stuckCarts(server);
    openPackwagenStatusDialog("wh-1", ctx("owner"), vi.fn(), server.api);
    await settle();
    expect(server.sent.map((request) => request.path)).not.toContain("/api/tenant/packwagen/cart-3/deposit-plan");

    buttonIn(rowOf("1"), "Notfallfreigabe prüfen")!.click();
    buttonIn(rowOf("2"), "Notfallfreigabe prüfen")!.click();
    await settle();
    const first = server.sent.find((request) => request.path === "/api/tenant/packwagen/cart-1/emergency-release")!;
    expect(first.signal?.aborted).toBe(true);
    expect(buttonIn(rowOf("1"), "Notfallfreigabe prüfen")).toBeDefined();
    expect(buttonIn(rowOf("2"), "Prüfung geöffnet")?.disabled).toBe(true);

    server.release("GET /api/tenant/packwagen/cart-1/emergency-release", preview("PU-001", "OLD-SKU"));
    await settle();
    expect(checkText()).toContain("Notfallfreigabe Wagen Nr. 2");
    expect(checkText()).toContain("Sicherheitsprüfung läuft …");
    expect(checkText()).not.toContain("OLD-SKU");

    server.release("GET /api/tenant/packwagen/cart-2/emergency-release", preview("PU-002", "NEW-SKU"));
    await settle();
    expect(checkText()).toContain("NEW-SKU");
    expect(document.querySelectorAll(".cart-check")).toHaveLength(1);
  });

  it("what was typed into the check survives redraws of the table; a double click releases once, trimmed", async () => {
    const server = scriptedServer();
    stuckCarts(server);
    server.answer("GET /api/tenant/packwagen", { carts: [cart(1, "assigned"), cart(4, "at_station"), cart(3, "free")] });
    server.answer("GET /api/tenant/packwagen/cart-4/deposit-plan", { cartId: "cart-4", taskId: null, plan: null });
    server.answer("GET /api/tenant/packwagen/cart-1/emergency-release", preview("PU-001", "MG-120"));
    server.answer("POST /api/tenant/packwagen/cart-1/emergency-release", { cartId: "cart-1", status: "free", affectedOrderCount: 4 });
    const onFreed = vi.fn();
    openPackwagenStatusDialog("wh-1", ctx("admin"), onFreed, server.api);
    await settle();
    buttonIn(rowOf("1"), "Notfallfreigabe prüfen")!.click();
    await settle();
    const barcode = document.querySelector<HTMLInputElement>(".cart-check-barcode")!;
    const reason = document.querySelector<HTMLInputElement>(".cart-check-reason")!;
    const release = buttonIn(document, "Geprüft freigeben")!;
    barcode.value = " PU-001 ";
    barcode.dispatchEvent(new Event("input"));
    reason.value = "  Welle storniert ";
    reason.dispatchEvent(new Event("input"));
    expect(release.disabled).toBe(true);
    document.querySelector<HTMLInputElement>(".cart-check-empty")!.click();
    expect(release.disabled).toBe(false);

    // Cart 4's release asked and cancelled: the table is drawn twice around the open check.
    buttonIn(rowOf("4"), "Freigeben")!.click();
    expect(document.querySelector(".cart-reset-warn")?.textContent).toBe("Wagen wirklich auf „frei“ zurücksetzen? Nur tun, wenn niemand mehr damit arbeitet.");
    buttonIn(rowOf("4"), "✕")!.click();
    expect(document.querySelector(".cart-check-reason")).toBe(reason);
    expect(reason.value).toBe("  Welle storniert ");
    expect(buttonIn(document, "Geprüft freigeben")).toBe(release);

    release.click();
    release.click();
    await settle();
    const posts = server.sent.filter((request) => request.method === "POST");
    expect(posts.map((request) => request.body)).toEqual([{ barcode: "PU-001", physicalEmptyConfirmed: true, reason: "Welle storniert" }]);
    expect(document.querySelector(".toast")?.textContent).toContain("Wagen Nr. 1 geprüft freigegeben (4 Aufträge).");
    expect(onFreed).toHaveBeenCalledTimes(1);
  });
});
