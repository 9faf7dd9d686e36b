// The packing reference an automatic label is measured against: what was learned for this
// article combination beside what is chosen and weighed now.
import type { PackReference } from "../logic/auto-mode.js";
import type { Carton } from "../logic/cartons.js";
import type { Dims } from "../logic/line-weight.js";
import type { PackLine } from "../logic/pack-lines.js";
import { computeSig, getLearned, type LearnStoreData } from "../logic/pack-learn.js";
import { learnItems } from "../logic/pack-prefill.js";

export interface CurrentPack {
  material: Carton | null;
  dimsMm: Dims | null;
  weightG: number | null;
}

export function packReference(lines: readonly PackLine[], current: CurrentPack, learning: LearnStoreData, presets: readonly Carton[]): PackReference {
  const learned = getLearned(learning, computeSig(learnItems(lines)));
  return {
    learnedCartonId: learned?.cartonPresetId ?? null,
    learnedWeightG: learned?.weightG ?? null,
    learnedDims: learned ? [learned.lengthMm, learned.widthMm, learned.heightMm] : [],
    chosenCartonId: current.material?.id ?? null,
    presetIds: presets.map((carton) => carton.id),
    weightG: current.weightG,
    dims: current.dimsMm ? [current.dimsMm.lengthMm, current.dimsMm.widthMm, current.dimsMm.heightMm] : [],
  };
}
