// The cards the pack view mounts for the open order (packing material, package weight) and the
// problem report, wired to each other: a new material's tare redraws the weight comparison.
import { mountMaterialCard } from "../materials/index.js";
import { openPackProblemDialog, type PackMismatch } from "../problem/index.js";
import { mountWeightCard, type PackScale } from "../weight/index.js";
import type { PackCardContext } from "./pack-card.js";

export interface CardHosts {
  weight: HTMLElement;
  material: HTMLElement;
  finish: HTMLElement;
  steps: HTMLElement;
}

export interface PackCards {
  /** Something the cards read changed (online state): recompute. */
  refresh(): void;
  /** Enter or the label button. */
  requestLabel(): void;
  reportProblem(mismatch: PackMismatch | null, onReported: () => void): void;
}

export interface PackCardsOptions {
  /** The view's one scale stream (reused across orders). */
  scale: PackScale;
  online(): boolean;
  /** The label action itself. */
  label(): void;
}

export function mountPackCards(hosts: CardHosts, context: PackCardContext, options: PackCardsOptions): PackCards {
  let weightRefresh = () => {};
  const material = mountMaterialCard(hosts.material, { ...context, onChange: () => weightRefresh() });
  const weight = mountWeightCard(hosts.weight, { ...context, scale: options.scale, tareG: () => material.tareG(), onChange: () => {} });
  weightRefresh = () => weight.refresh();
  return {
    refresh: () => weight.refresh(),
    requestLabel: options.label,
    reportProblem: (mismatch, onReported) => openPackProblemDialog({ lifetime: context.lifetime, order: context.order, mismatch, onReported }),
  };
}
