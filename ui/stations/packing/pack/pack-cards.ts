// The cards the pack view mounts for the open order (packing material, package weight, the finish
// bar with its steps) and the problem report, wired to each other: a new material's tare redraws
// the weight comparison, and every change of weight or material recomputes the open points.
import { mountFinishBar, type LabelRun } from "../finish/index.js";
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
  /** Enter or the label button: the finish bar's checks, then the label action. */
  requestLabel(): void;
  /** A scan packed the last unit. */
  completeAfterScan(): void;
  reportProblem(mismatch: PackMismatch | null, onReported: () => void): void;
}

export interface PackCardsOptions {
  /** The view's one scale stream (reused across orders). */
  scale: PackScale;
  online(): boolean;
  /** The label action itself. */
  label(run: LabelRun): void;
}

export function mountPackCards(hosts: CardHosts, context: PackCardContext, options: PackCardsOptions): PackCards {
  // The cards call each other back; each callback runs only after all three are mounted.
  let changed = { material: () => {}, weight: () => {} };
  const material = mountMaterialCard(hosts.material, { ...context, onChange: () => changed.material() });
  const weight = mountWeightCard(hosts.weight, { ...context, scale: options.scale, tareG: () => material.tareG(), onChange: () => changed.weight() });
  const finish = mountFinishBar(hosts.finish, hosts.steps, {
    ...context,
    inputs: () => ({
      weightG: weight.weightG(),
      expectedG: weight.expectedG(),
      online: options.online(),
      hasLabel: false,
      material: material.material(),
      dimsMm: material.dimsMm(),
    }),
    onLabel: options.label,
  });
  changed = {
    material: () => {
      weight.refresh();
      finish.refresh();
    },
    weight: () => finish.refresh(),
  };
  return {
    refresh: () => finish.refresh(),
    requestLabel: () => finish.requestLabel(),
    completeAfterScan: () => finish.completeAfterScan(),
    reportProblem: (mismatch, onReported) => openPackProblemDialog({ lifetime: context.lifetime, order: context.order, mismatch, onReported }),
  };
}
