import { afterEach, describe, expect, test, vi } from "vitest";
import { ApiError } from "../../../core/api/error.js";
import { createLifetime } from "../../../core/kit/lifetime.js";
import type { OrderRecord } from "../logic/order-record.js";
import { createStatusRecorder, STATUS_PENDING_PREFIX, STATUS_RETRY_DELAYS_MS } from "./status-recording.js";

const ORDER = { id: "o-3", order_number: "#1003", status: "PENDING" } as OrderRecord;
const SHIPPED = { fulfillment_status: "SHIPPED", status: "COMPLETED" } as const;

class MemoryStore {
  readonly entries = new Map<string, string>();
  get = (key: string) => this.entries.get(key) ?? null;
  set = (key: string, value: string) => (this.entries.set(key, value), true);
  remove = (key: string) => this.entries.delete(key);
  keys = () => [...this.entries.keys()];
}

function setup(answers: Array<"ok" | "forbidden">) {
  const store = new MemoryStore();
  const patches: unknown[] = [];
  const issues: { body: Record<string, unknown>; key: string | undefined }[] = [];
  const calls = {
    async updateOrder(id: string, body: Record<string, unknown>) {
      patches.push({ id, body });
      if ((answers.shift() ?? "ok") === "forbidden") throw new ApiError("Nur Inhaber und Admins dürfen Aufträge ändern.", 403, "FORBIDDEN");
      return { success: true, data: { ...ORDER, ...body } };
    },
    async createIssue(body: Record<string, unknown>, opts?: { idempotencyKey?: string }) {
      issues.push({ body, key: opts?.idempotencyKey });
      return { success: true, data: { id: "i-1" } };
    },
  };
  const recorder = createStatusRecorder({ calls, store, newKey: () => "issue-key", log: () => {} });
  return { store, patches, issues, recorder };
}

afterEach(() => vi.useRealTimers());

describe("recording the shipment status", () => {
  test("stored: the order as the server has it, nothing left pending, no issue", async () => {
    const { store, patches, issues, recorder } = setup(["ok"]);
    const stored = await recorder.record(ORDER, SHIPPED, createLifetime());
    expect(stored).toMatchObject({ id: "o-3", fulfillment_status: "SHIPPED", status: "COMPLETED" });
    expect(patches).toEqual([{ id: "o-3", body: SHIPPED }]);
    expect(issues).toEqual([]);
    expect(store.entries.size).toBe(0);
  });

  test("refused: an issue is filed, the change is retried with back-off while the view lives, and stops when it is stored", async () => {
    vi.useFakeTimers();
    const { store, patches, issues, recorder } = setup(["forbidden", "forbidden", "ok"]);
    const life = createLifetime();
    expect(await recorder.record(ORDER, SHIPPED, life)).toBeNull();
    expect(issues).toEqual([{ body: expect.objectContaining({ orderId: "o-3", severity: "HIGH", category: "SONSTIGES" }), key: "issue-key" }]);
    expect(issues[0].body.description).toContain("SHIPPED");
    expect(store.keys()).toEqual([STATUS_PENDING_PREFIX + "o-3"]);

    await vi.advanceTimersByTimeAsync(STATUS_RETRY_DELAYS_MS[0]);
    expect(patches).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(STATUS_RETRY_DELAYS_MS[1]);
    expect(patches).toHaveLength(3);
    expect(store.entries.size).toBe(0);
    await vi.advanceTimersByTimeAsync(STATUS_RETRY_DELAYS_MS[2] * 2);
    expect(patches).toHaveLength(3);
    life.release();
  });

  test("a change still pending when the view ended is sent when the pack view opens again", async () => {
    vi.useFakeTimers();
    const { store, patches, recorder } = setup(["forbidden", "ok"]);
    const life = createLifetime();
    await recorder.record(ORDER, { fulfillment_status: "PARTIALLY_SHIPPED" }, life);
    life.release();
    await vi.advanceTimersByTimeAsync(STATUS_RETRY_DELAYS_MS[0] * 10);
    expect(patches).toHaveLength(1);

    store.set(STATUS_PENDING_PREFIX + "broken", "{not json");
    await recorder.retryPending();
    expect(patches).toEqual([
      { id: "o-3", body: { fulfillment_status: "PARTIALLY_SHIPPED" } },
      { id: "o-3", body: { fulfillment_status: "PARTIALLY_SHIPPED" } },
    ]);
    expect(store.entries.size).toBe(0);
  });
});
