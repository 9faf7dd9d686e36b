// Records one confirmed override at the order: the record, else the note, else an issue, else the
// session memory (the order of fallbacks is the rule's). Every call is one booking with its own
// key, sent once: an answer that never arrives is not retried but falls through to the next
// fallback, so the override is never lost and never booked twice by a retry.
import type { SessionState } from "../../../core/session/session-state.js";
import type { OpenPoint } from "../logic/pack-finish.js";
import { buildPackExceptionIssue } from "../logic/pack-issue.js";
import { overrideNote, persistOverride, type OverrideChoice, type OverrideStore } from "../logic/pack-override.js";
import type { OrderRecord } from "../logic/order-record.js";
import { trimmedText } from "../logic/order-values.js";
import { recordPackReason } from "../logic/shipped-session.js";
import type { FinishCalls } from "./finish-server.js";

export interface OverrideRecordDeps {
  calls: FinishCalls;
  session: Pick<SessionState, "user">;
  newKey: () => string;
  now: () => Date;
  remember?: (orderId: string, text: string) => void;
}

/** The logged-in user for the protocol: e-mail, else name. */
function userLabel(session: Pick<SessionState, "user">): string {
  const user = session.user ?? {};
  return trimmedText(user.email) || trimmedText(user.name);
}

export function recordOverride(order: OrderRecord, points: readonly OpenPoint[], choice: OverrideChoice, deps: OverrideRecordDeps): Promise<OverrideStore[]> {
  const orderId = trimmedText(order.id);
  const protocol = overrideNote(points, choice, userLabel(deps.session), deps.now());
  const remember = deps.remember ?? recordPackReason;
  return persistOverride(points, choice, protocol, {
    postOverride: (body) => deps.calls.recordPackOverride(orderId, { ...body }, { idempotencyKey: deps.newKey() }),
    appendNote: (name, text) => deps.calls.appendOrderNote(orderId, name, text, { idempotencyKey: deps.newKey() }),
    async createIssue(severity, note) {
      const issue = buildPackExceptionIssue({ order, kind: "override", severity, note });
      if (!issue) throw new Error("order without id");
      return deps.calls.createIssue({ ...issue }, { idempotencyKey: deps.newKey() });
    },
    rememberInSession: (text) => remember(orderId, text),
    log: (message) => console.warn(`pack override of order ${orderId}: ${message}`),
  });
}
