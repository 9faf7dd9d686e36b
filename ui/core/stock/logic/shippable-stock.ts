// Which stock can leave the house, and which bins a picker walks to. Shared by the packing table and
// the wave proposals, so both judge stock and route the same way.
import { AVAILABLE_STATE, ON_HAND_STAGE, normalizeBinCode, type VariantPosition } from "./stock-records.js";

/** Packing-zone bins: never a route bin. */
export const NON_RACK_BIN_PREFIXES: readonly string[] = ["EGPZ"];
/** Rack bins: walked first. */
export const RACK_BIN_PREFIXES: readonly string[] = ["EGRE"];

/**
 * Whether a present position may be shipped: with a state code only "AVAILABLE" (blocked,
 * quarantine, transit and custom states are not, whatever their quality); without one, a
 * released or unset quality. Reserved stock counts: the order being packed consumes exactly it.
 */
function isShippable(position: VariantPosition): boolean {
  const code = position.stockStateCode.toUpperCase();
  if (code !== "") return code === AVAILABLE_STATE;
  const quality = position.state.qualityState.toUpperCase();
  return quality === "" || quality === "RELEASED";
}

/** Shippable on-hand quantity of the positions, rounded down to whole units. */
export function shippableOnHand(positions: readonly VariantPosition[]): number {
  const sum = positions
    .filter((position) => position.quantity > 0 && (position.state.supplyStage.toUpperCase() || ON_HAND_STAGE) === ON_HAND_STAGE && isShippable(position))
    .reduce((total, position) => total + position.quantity, 0);
  return Math.floor(sum);
}

/**
 * The missing quantity, only on positive evidence: some stock here, but less than wanted. No stock
 * or an unknown stock is ambiguous (never maintained versus really empty) and never short.
 */
export function stockShortfall(want: number, here: number | null | undefined): number {
  return typeof here === "number" && here > 0 && here < want ? want - here : 0;
}

/** A bin a picker walks to: not empty and not in the packing zone. */
export function isRouteBin(code: unknown): boolean {
  const bin = normalizeBinCode(code);
  return bin !== "" && !NON_RACK_BIN_PREFIXES.some((prefix) => bin.startsWith(prefix));
}

/** 0 for rack bins (walked first), 1 for every other route bin. */
export function binRoutePreference(code: unknown): number {
  const bin = normalizeBinCode(code);
  return RACK_BIN_PREFIXES.some((prefix) => bin.startsWith(prefix)) ? 0 : 1;
}

/** The first bin of the route over all bins of all lines: lowest preference, then by code; null when none. */
export function orderRouteBin(binsPerLine: ReadonlyArray<readonly string[]>): string | null {
  const bins = binsPerLine.flat().filter(isRouteBin);
  bins.sort((a, b) => binRoutePreference(a) - binRoutePreference(b) || a.trim().localeCompare(b.trim(), "de"));
  return bins[0]?.trim() ?? null;
}
