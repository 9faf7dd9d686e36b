// The packing reference an automatic label is measured against: what was learned for this
// article combination beside what is chosen and weighed now.
import type { PackReference } from "../logic/auto-mode.js";
import type { Carton } from "../logic/cartons.js";
import type { PackLine } from "../logic/pack-lines.js";
import { computeSig, getLearned, type LearnStoreData } from "../logic/pack-learn.js";
import { learnItems } from "../logic/pack-prefill.js";

export interface CurrentPack {
  material: Carton | null;
  /** The parcel's length, width and height in mm; the material's when not given. */
  dimsMm: readonly (number | null)[] | null;
  weightG: number | null;
}

export function packReference(lines: readonly PackLine[], current: CurrentPack, learning: LearnStoreData, presets: readonly Carton[]): PackReference {
  const learned = getLearned(learning, computeSig(learnItems(lines)));
  const material = current.material;
  return {
    learnedCartonId: learned?.cartonPresetId ?? null,
    learnedWeightG: learned?.weightG ?? null,
    learnedDims: learned ? [learned.lengthMm, learned.widthMm, learned.heightMm] : [],
    chosenCartonId: material?.id ?? null,
    presetIds: presets.map((carton) => carton.id),
    weightG: current.weightG,
    dims: current.dimsMm ?? (material ? [material.lengthMm, material.widthMm, material.heightMm] : []),
  };
}
