// DHL Kleinpaket and its way up to "DHL Paket": when a parcel is too big or too heavy, and why
// the packer's parcel went out as a Paket. A bag is not judged by its flat shelf size.
import type { Carton } from "../../logic/cartons.js";
import type { Dims } from "../../logic/line-weight.js";
import { DHL_KLEINPAKET_CODE, DHL_KLEINPAKET_LIMITS_MM, DHL_SOFT_FORMAT_CODES } from "../../carriers/logic/dhl-products.js";

export const DHL_PAKET_CODE = "V01PAK";
export const DHL_WARENPOST_INTERNATIONAL_CODE = "V66WPI";

export interface DimsState {
  dimsMm: Dims | null;
  carton: Carton | null;
  /** The packer typed the dimensions (a measurement of this parcel, even when it equals a preset). */
  editedByHand: boolean;
}

/** The dimensions are the unchanged flat size of the chosen bag. */
export function usesFlatBagDims({ dimsMm, carton, editedByHand }: DimsState): boolean {
  if (editedByHand || !carton?.isEnvelope || !dimsMm) return false;
  return dimsMm.lengthMm === carton.lengthMm && dimsMm.widthMm === carton.widthMm && dimsMm.heightMm === carton.heightMm;
}

export function isOverKleinpaketSize(state: DimsState): boolean {
  const { dimsMm } = state;
  if (!dimsMm || usesFlatBagDims(state)) return false;
  const max = DHL_KLEINPAKET_LIMITS_MM;
  return dimsMm.lengthMm > max.maxLengthMm || dimsMm.widthMm > max.maxWidthMm || dimsMm.heightMm > max.maxHeightMm;
}

export const isOverKleinpaketWeight = (weightG: number | null): boolean => weightG !== null && weightG > DHL_KLEINPAKET_LIMITS_MM.maxWeightG;

/** DHL with Kleinpaket chosen and a parcel over its size or weight. */
export function needsKleinpaketUpgrade(carrierCode: string, service: string | null, weightG: number | null, dims: DimsState): boolean {
  return carrierCode === "dhl" && service === DHL_KLEINPAKET_CODE && (isOverKleinpaketWeight(weightG) || isOverKleinpaketSize(dims));
}

export const isSoftFormat = (code: string | null): boolean => code !== null && DHL_SOFT_FORMAT_CODES.has(code);

/** The derived reason for the Paket product. */
export function paketReason(weightG: number | null, dims: DimsState): string {
  const heavy = isOverKleinpaketWeight(weightG);
  const big = isOverKleinpaketSize(dims);
  if (heavy && big) return "Übergewicht und Übermaß";
  if (heavy) return "Übergewicht (über 1 kg)";
  if (big) return "Übermaß (über Kleinpaket-Maß)";
  return "manuelle Wahl";
}

/** The reason line shows while DHL, a product outside the soft formats and a soft format left hold. */
export const showsPaketReason = (carrierCode: string, service: string | null, cameFromSoftFormat: boolean): boolean =>
  carrierCode === "dhl" && service !== null && !isSoftFormat(service) && cameFromSoftFormat;

export const KLEINPAKET_UPGRADE_TOAST = "Über DHL-Kleinpaket-Limit (35.3×25×8 cm / 1 kg) → automatisch auf „DHL Paket“ umgestellt.";
export const paketReasonText = (reason: string): string => `ℹ Auf „DHL Paket“ gewechselt — Grund: ${reason}.`;
