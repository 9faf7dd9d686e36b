// One question to the shipping profile: the request from what the card knows now, and for a bag
// at its flat size (rule "r4-fenrik") the same question without dimensions, whose answer counts
// only when it names the same rule. Rejects when the first request fails.
import type { Dims } from "../logic/line-weight.js";
import type { OrderRecord } from "../logic/order-record.js";
import type { CarrierCardDeps } from "./carrier-card-deps.js";
import { readDecision, type ShippingDecision } from "./logic/decide-answer.js";
import { buildDecideBody, withoutDims } from "./logic/decide-body.js";

export interface ProfileQuestion {
  order: OrderRecord;
  land: string;
  weightG(): number | null;
  dimsMm(): Dims | null;
  shopType: string | null;
  flatBagDims(): boolean;
}

const FLAT_BAG_RULE = "r4-fenrik";

/** The answer to apply, or null when `stale` says the question was overtaken meanwhile. */
export async function askShippingProfile(
  deps: Pick<CarrierCardDeps, "decide" | "mandantOf">,
  question: ProfileQuestion,
  signal: AbortSignal,
  stale: () => boolean,
): Promise<ShippingDecision | null> {
  const mandant = await deps.mandantOf(question.order, signal).catch(() => null);
  if (stale()) return null;
  const body = buildDecideBody({ ...question, weightG: question.weightG(), dimsMm: question.dimsMm(), mandant });
  const decision = readDecision(await deps.decide(body, signal));
  if (stale()) return null;
  if (decision.ruleId !== FLAT_BAG_RULE || !question.flatBagDims()) return decision;
  // A bag's flat size is not the filled parcel: the rule is asked again without dimensions.
  const again = await deps.decide(withoutDims(body), signal).then(readDecision, () => null);
  if (stale()) return null;
  return again?.ruleId === decision.ruleId ? again : decision;
}
