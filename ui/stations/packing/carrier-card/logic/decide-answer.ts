// What an answer of the shipping profile changes in the card: the proposed account, the Pakajo
// category or the product, and the hint line under the carrier tiles.
import type { CarrierCredential } from "../../carriers/logic/carrier-types.js";
import { fieldsOf, isPlainObject } from "../../logic/order-record.js";
import { trimmedText } from "../../logic/order-values.js";

export interface ShippingDecision {
  /** Lower case; "" when the profile named none. */
  carrierCode: string;
  product: string;
  ruleId: string;
  ruleName: string;
  procurementValueEstimated: boolean | null;
  procurementValueSource: string;
}

/** The answer's `data` (or the answer itself), read tolerantly. */
export function readDecision(raw: unknown): ShippingDecision {
  const outer = fieldsOf(raw);
  const data = isPlainObject(outer.data) ? outer.data : outer;
  const rule = fieldsOf(data.matchedRule);
  return {
    carrierCode: trimmedText(data.carrier_code).toLowerCase(),
    product: trimmedText(data.product),
    ruleId: trimmedText(rule.id),
    ruleName: trimmedText(rule.name),
    procurementValueEstimated: typeof data.procurementValueEstimated === "boolean" ? data.procurementValueEstimated : null,
    procurementValueSource: trimmedText(data.procurementValueSource),
  };
}

export interface CarrierSelection {
  credentialId: string | null;
  service: string | null;
  produktcode: string;
}

export interface DecisionSelection extends CarrierSelection {
  /** The account the profile names ("Vorschlag"), or null when none of ours matches. */
  proposedId: string | null;
  /** Another account was chosen: its service and tariff state start empty. */
  accountChanged: boolean;
  changed: boolean;
}

const PAKAJO_CATEGORY = /^[0-7]$/;

/** The selection after the answer; the current one when no account has the profile's carrier. */
export function resolveDecisionSelection(accounts: readonly CarrierCredential[], decision: ShippingDecision, current: CarrierSelection): DecisionSelection {
  const proposed = decision.carrierCode ? accounts.find((account) => account.carrierCode === decision.carrierCode) : undefined;
  if (!proposed) return { ...current, proposedId: null, accountChanged: false, changed: false };
  const accountChanged = proposed.id !== current.credentialId;
  let { service, produktcode } = accountChanged ? { service: null, produktcode: current.produktcode } : current;
  if (proposed.carrierCode === "pakajo") {
    if (PAKAJO_CATEGORY.test(decision.product) && decision.product !== produktcode) {
      produktcode = decision.product;
      service = null; // the tariff follows from the weight in the new category
    }
  } else if (decision.product) {
    service = decision.product;
  }
  const changed = accountChanged || service !== current.service || produktcode !== current.produktcode;
  return { credentialId: proposed.id, service, produktcode, proposedId: proposed.id, accountChanged, changed };
}

function procurementNote(decision: ShippingDecision): string {
  if (decision.procurementValueEstimated === true) return " · EK geschätzt";
  if (decision.procurementValueEstimated === false && decision.procurementValueSource) return " · EK gepflegt";
  return "";
}

/** "Versandprofil: {rule}{note}", with "({CODE} nicht eingerichtet)" when no account matches; null without rule. */
export function decideHintText(decision: ShippingDecision, hasMatchingAccount: boolean): string | null {
  if (!decision.ruleName) return null;
  if (hasMatchingAccount) return `Versandprofil: ${decision.ruleName}${procurementNote(decision)}`;
  if (!decision.carrierCode) return null;
  return `Versandprofil: ${decision.ruleName} (${decision.carrierCode.toUpperCase()} nicht eingerichtet)${procurementNote(decision)}`;
}

export const DECIDE_UNAVAILABLE_HINT = "Versandprofil nicht verfügbar — Standardvorwahl aktiv";

/** "{FROM} ist gestört — stattdessen {TO} vorgewählt". */
export const disruptionHint = (fromCode: string, toCode: string): string =>
  `${fromCode.toUpperCase()} ist gestört — stattdessen ${toCode.toUpperCase()} vorgewählt`;
