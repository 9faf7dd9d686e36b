// What the packing table proposes when an order opens: learned values for the article
// combination beat master data, and without either the packer fills the fields.
import { dimsSeedMm, weightSeedG, type Dims } from "./line-weight.js";
import type { PackLine } from "./pack-lines.js";
import { computeSig, getLearned, type LearnStoreData } from "./pack-learn.js";
import { lineVariantId } from "./line-codes.js";

export interface Prefill {
  sig: string;
  cartonId: string | null;
  dims: Dims | null;
  learnedG: number | null;
  learnedCount: number | null;
  seedG: number | null;
  /** The origin shown at the carton and dimension fields, or null. */
  hint: string | null;
}

/** The combination of an order: every line but set headers, with its raw variant id and ordered quantity. */
export function learnItems(lines: readonly PackLine[]): { variantId: string | null; qty: number }[] {
  return lines.filter((line) => !line.isSetParent).map((line) => ({ variantId: lineVariantId(line.li), qty: line.ordered }));
}

/** The order's lines for the master-data seeds, with the ordered quantity (set components included). */
function seedLines(lines: readonly PackLine[]): unknown[] {
  return lines.filter((line) => !line.isSetParent).map((line) => ({ ...line.li, quantity: line.ordered }));
}

export function prefillFor(lines: readonly PackLine[], learning: LearnStoreData): Prefill {
  const sig = computeSig(learnItems(lines));
  const learned = getLearned(learning, sig);
  if (learned) {
    const dims =
      learned.lengthMm && learned.widthMm && learned.heightMm ? { lengthMm: learned.lengthMm, widthMm: learned.widthMm, heightMm: learned.heightMm } : null;
    return {
      sig,
      cartonId: learned.cartonPresetId || null,
      dims,
      learnedG: learned.weightG,
      learnedCount: learned.count,
      seedG: null,
      hint: `aus Verlauf (${learned.count}×)`,
    };
  }
  const seeds = seedLines(lines);
  const seedG = weightSeedG(seeds);
  const dims = dimsSeedMm(seeds);
  return { sig, cartonId: null, dims, learnedG: null, learnedCount: null, seedG, hint: seedG !== null || dims !== null ? "Vorschlag aus Stammdaten" : null };
}
