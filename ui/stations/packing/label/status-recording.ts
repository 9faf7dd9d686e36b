// Records the shipment status on the server after a label. A failure is never silent: the packer
// is told, an issue is filed so other stations do not take the order for open while its label is
// already on the parcel, and the change is kept on this device and retried (with back-off while
// the pack view lives, and again whenever the pack view opens).
import type { CallOptions } from "../../../core/api/client.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import { isRecord } from "../../../core/records.js";
import { buildPackExceptionIssue } from "../logic/pack-issue.js";
import type { OrderRecord } from "../logic/order-record.js";
import { toOrderRecord } from "../logic/order-record.js";
import type { AttemptStore } from "./logic/label-attempt.js";
import type { StatusPatch } from "./logic/ship-status.js";

export const STATUS_PENDING_PREFIX = "packtisch.statusPending:";
/** Waits before the retries while the view lives. */
export const STATUS_RETRY_DELAYS_MS = Object.freeze([2_000, 10_000, 60_000]);

export interface StatusCalls {
  updateOrder(orderId: string, body: Record<string, unknown>, opts?: CallOptions): Promise<unknown>;
  createIssue(body: Record<string, unknown>, opts?: CallOptions): Promise<unknown>;
}

export interface StatusDeps {
  calls: StatusCalls;
  store: AttemptStore & { keys(): string[] | null };
  newKey(): string;
  log?: (message: string) => void;
}

interface PendingStatus {
  orderId: string;
  patch: StatusPatch;
}

function isPending(value: unknown): value is PendingStatus {
  return isRecord(value) && typeof value.orderId === "string" && isRecord(value.patch);
}

export interface StatusRecorder {
  /** The order as the server has it after the change, or null when the change is still pending. */
  record(order: OrderRecord, patch: StatusPatch, life: Lifetime): Promise<OrderRecord | null>;
  /** Sends every change still pending on this device once. */
  retryPending(): Promise<void>;
}

export function createStatusRecorder(deps: StatusDeps): StatusRecorder {
  const log = deps.log ?? ((message: string) => console.warn(message));
  const key = (orderId: string) => STATUS_PENDING_PREFIX + orderId;

  async function send(pending: PendingStatus): Promise<OrderRecord | null> {
    try {
      const answer = await deps.calls.updateOrder(pending.orderId, { ...pending.patch });
      deps.store.remove(key(pending.orderId));
      return toOrderRecord(isRecord(answer) ? answer.data : null);
    } catch (error) {
      log(`shipment status of order ${pending.orderId} not recorded: ${String(error)}`);
      return null;
    }
  }

  async function fileIssue(order: OrderRecord, patch: StatusPatch): Promise<void> {
    const note = `Label erstellt, aber der Versandstatus (${patch.fulfillment_status}) wurde nicht am Auftrag gespeichert — bitte den Auftrag als versendet markieren.`;
    const issue = buildPackExceptionIssue({ order, kind: "other", severity: "HIGH", note });
    if (!issue) return;
    await deps.calls
      .createIssue({ ...issue }, { idempotencyKey: deps.newKey() })
      .catch((error) => log(`issue for order ${order.id} not filed: ${String(error)}`));
  }

  function retryLater(pending: PendingStatus, life: Lifetime, attempt = 0): void {
    if (attempt >= STATUS_RETRY_DELAYS_MS.length) return;
    life.setTimeout(() => {
      void send(pending).then((stored) => {
        if (!stored && !life.released) retryLater(pending, life, attempt + 1);
      });
    }, STATUS_RETRY_DELAYS_MS[attempt]);
  }

  return {
    async record(order, patch, life) {
      const pending: PendingStatus = { orderId: String(order.id), patch };
      deps.store.set(key(pending.orderId), JSON.stringify(pending));
      const stored = await send(pending);
      if (stored) return stored;
      await fileIssue(order, patch);
      retryLater(pending, life);
      return null;
    },
    async retryPending() {
      const keys = (deps.store.keys() ?? []).filter((name) => name.startsWith(STATUS_PENDING_PREFIX));
      for (const name of keys) {
        let value: unknown = null;
        try {
          value = JSON.parse(deps.store.get(name) ?? "null");
        } catch {
          // unreadable: dropped below
        }
        if (isPending(value)) await send(value);
        else deps.store.remove(name);
      }
    },
  };
}
