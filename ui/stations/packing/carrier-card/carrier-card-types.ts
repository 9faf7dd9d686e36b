// What the carrier card is given and what it gives: the pack view mounts it, the label reads its choice.
import type { CarrierAdapter } from "../carriers/carrier-adapter.js";
import type { AddressValidation, CarrierCredential } from "../carriers/logic/carrier-types.js";
import type { Carton } from "../logic/cartons.js";
import type { Dims } from "../logic/line-weight.js";
import type { Address } from "../logic/order-record.js";
import type { MaterialCard } from "../materials/index.js";
import type { PackCardContext } from "../pack/pack-card.js";

export interface CarrierCardOptions extends PackCardContext {
  warehouseId: string | null;
  /** The weight field (scale or typed), grams, or null. */
  weightG(): number | null;
  material: MaterialCard;
  /** A label exists for this order: the card stops steering and re-asking. */
  hasLabel(): boolean;
  /** After every change of the choice (carrier, product, tariff, category, extra services, reason, address result). */
  onChange(): void;
  /** Opens the hold dialog preset for an address problem; absent while holds are not available. */
  holdForAddress?: (note: string) => void;
  /** The address editor, opened from the address card, saved a corrected delivery address. */
  onAddressSaved?: (address: Address) => void;
  /** A resumed pack job's choice, laid over the default carrier's. */
  restore?: KeptCarrierChoice | null;
}

/** The part of the choice a saved pack job keeps (the hand-chosen account is kept by the card itself). */
export interface KeptCarrierChoice {
  service: string | null;
  produktcode: string | null;
  extraServices: string[];
  /** The adapter the extra services were set up for. */
  extraServicesFor: string | null;
  cameFromSoftFormat: boolean;
  /** The parcel reason as typed by the packer. */
  typedReason: string | null;
}

export interface CarrierChoice {
  credential: CarrierCredential;
  adapter: CarrierAdapter;
  service: string | null;
  extraServices: string[];
  /** Pakajo only. */
  produktcode: string | null;
  /** As the card shows them (material's, typed, or the Kleinpaket prefill). */
  dimsMm: Dims | null;
  carton: Carton | null;
  /** The dimensions are a bag's unchanged flat size. */
  flatBagDims: boolean;
  cameFromSoftFormat: boolean;
  /** Typed text, else the derived reason, while the reason line is shown. */
  parcelReason: string | null;
  /** The last carrier address check. */
  addressResult: AddressValidation | null;
}

export interface CarrierCard {
  choice(): CarrierChoice;
  /** The carrier part of the label gate: for Pakajo a chosen tariff id that is a number > 0. */
  ready(): boolean;
  /** Ask the shipping profile once more (right before an automatic label); resolves when applied or failed. */
  decideOnce(): Promise<void>;
  /** The weight field changed: the Kleinpaket rule at once, profile and tariffs 500 ms after the last change. */
  weightChanged(): void;
  /** What a saved pack job keeps of the choice. */
  kept(): KeptCarrierChoice;
}
