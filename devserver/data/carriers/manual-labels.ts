// Labels booked without an order: each with the user and the reason, as the server must be able
// to say who booked which chargeable parcel and why. A reset starts them over.
import type { DemoData } from "../seed.js";

export interface ManualLabelRecipient {
  name: string;
  company?: string;
  street: string;
  houseNumber?: string;
  postalCode: string;
  city: string;
  countryCode: string;
  email?: string;
  phone?: string;
}

export interface ManualLabelBooking {
  id: string;
  tenantId: string;
  userId: string;
  carrierCode: string;
  credentialId: string | null;
  warehouseId: string | null;
  recipient: ManualLabelRecipient;
  weightG: number;
  dimensions: { lengthMm: number; widthMm: number; heightMm: number } | null;
  reason: string;
  reference: string;
  trackingNumber: string;
  /** The carrier delivered no label for it (the test control's fault). */
  labelMissing: boolean;
  createdAt: string;
}

interface ManualLabelStore {
  bookings: ManualLabelBooking[];
  /** The next booking goes through at the carrier but comes back without its label. */
  nextLabelMissing: boolean;
}

const STORES = new WeakMap<DemoData, ManualLabelStore>();

export function manualLabelsOf(data: DemoData): ManualLabelStore {
  let store = STORES.get(data);
  if (!store) {
    store = { bookings: [], nextLabelMissing: false };
    STORES.set(data, store);
  }
  return store;
}
