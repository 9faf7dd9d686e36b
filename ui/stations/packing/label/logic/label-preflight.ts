// The fresh look at the order right before a label is booked: an order that was shipped, cancelled
// or refunded meanwhile gets no label, a partly shipped one only after the packer confirms, and an
// automatic run books only for the very order the packer packed.
import { readAddress } from "../../../../core/addresses/logic/address-text.js";
import { lineKey, lineMatchKeys } from "../../logic/order-lines.js";
import type { OrderRecord } from "../../logic/order-record.js";
import { isOrderRecordPackable, statusText } from "../../logic/order-shippable.js";
import { buildLines, type PackLine } from "../../logic/pack-lines.js";
import { fulfillmentTrackingNumber, orderShipState } from "../../logic/ship-state.js";
import { LABEL_TEXTS, LABEL_TITLE, partialText, SHIPPED_TITLE } from "./label-texts.js";

export type PreflightVerdict =
  | { kind: "go" }
  /** No label; the order is shown as shipped with this first tracking number. */
  | { kind: "shipped"; title: string; text: string; trackingNumber: string | null }
  | { kind: "confirm"; title: string; text: string }
  | { kind: "refuse"; title: string; text: string };

const REFUSED_STATUS: Record<string, string> = { CANCELLED: LABEL_TEXTS.cancelled, REFUNDED: LABEL_TEXTS.refunded };

function addressJson(order: OrderRecord): string {
  return JSON.stringify(readAddress(order.shipping_address) ?? null);
}

function sameLine(frozen: PackLine, fresh: PackLine): boolean {
  const keys = lineMatchKeys(frozen.li);
  const key = lineKey(fresh.li).trim().toLowerCase();
  return [...keys.article, ...keys.title].includes(key) && frozen.open === fresh.open && frozen.ordered === fresh.ordered;
}

/** Same lines (identity, ordered and open quantity) and the same delivery address. */
export function orderUnchanged(frozenOrder: OrderRecord, frozenLines: readonly PackLine[], fresh: OrderRecord): boolean {
  const frozen = frozenLines.filter((line) => !line.isSetParent);
  const freshLines = buildLines(fresh);
  if (freshLines.length !== frozen.length) return false;
  return frozen.every((line, index) => sameLine(line, freshLines[index])) && addressJson(frozenOrder) === addressJson(fresh);
}

/**
 * `fresh` null: the order could not be read (offline). A manual run goes on as if open, since the
 * booking needs the network anyway; an automatic run books only what it could check.
 */
export function labelPreflight(fresh: OrderRecord | null, frozen: { order: OrderRecord; lines: readonly PackLine[] }, automatic: boolean): PreflightVerdict {
  if (fresh === null) return automatic ? { kind: "refuse", title: LABEL_TITLE, text: LABEL_TEXTS.noLongerPackable } : { kind: "go" };
  const refused = REFUSED_STATUS[statusText(fresh.status)];
  if (refused) return { kind: "refuse", title: LABEL_TITLE, text: refused };
  const shipState = orderShipState(fresh);
  if (shipState === "shipped") {
    return { kind: "shipped", title: SHIPPED_TITLE, text: LABEL_TEXTS.alreadyShipped, trackingNumber: fulfillmentTrackingNumber(fresh) };
  }
  if (automatic) {
    if (!isOrderRecordPackable(fresh)) return { kind: "refuse", title: LABEL_TITLE, text: LABEL_TEXTS.noLongerPackable };
    if (!orderUnchanged(frozen.order, frozen.lines, fresh)) return { kind: "refuse", title: LABEL_TITLE, text: LABEL_TEXTS.changedMeanwhile };
    return { kind: "go" };
  }
  if (shipState === "partial") return { kind: "confirm", title: LABEL_TEXTS.partialTitle, text: partialText(fulfillmentTrackingNumber(fresh)) };
  return { kind: "go" };
}
