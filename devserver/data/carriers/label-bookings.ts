// Every label the simulated carriers booked, for tests to count (one per intended shipment), and
// the test switch that makes the next booking answer with a tracking number but no label. Both
// belong to the demo data they were made in, so a reset starts them over.
import type { DemoData } from "../seed.js";

export interface LabelBooking {
  orderId: string;
  tenantId: string;
  carrier: string;
  trackingNumber: string;
  /** "shipping-labels" or "dhl-labels". */
  route: string;
  withLabel: boolean;
  at: string;
}

interface BookingState {
  bookings: LabelBooking[];
  /** Armed by the test control: the next booking (of this carrier, or any when "*") comes without label. */
  nextWithoutLabel: string | null;
}

const STATES = new WeakMap<DemoData, BookingState>();

export function labelBookingsOf(data: DemoData): BookingState {
  let state = STATES.get(data);
  if (!state) {
    state = { bookings: [], nextWithoutLabel: null };
    STATES.set(data, state);
  }
  return state;
}

/** Whether this booking is the armed one; disarms the switch when it is. */
export function takeLabelOmission(data: DemoData, carrier: string): boolean {
  const state = labelBookingsOf(data);
  if (state.nextWithoutLabel === null || (state.nextWithoutLabel !== "*" && state.nextWithoutLabel !== carrier)) return false;
  state.nextWithoutLabel = null;
  return true;
}

// The seeded shipments use 00340434…; new DHL bookings count on from another range.
const TRACKING_PREFIX: Record<string, string> = { dhl: "00340435", gls: "GL", pakajo: "PJ", jumingo: "JU" };

/** Deterministic per demo data: the n-th booking's tracking number in the carrier's style. */
export function nextTrackingNumber(data: DemoData, carrier: string): string {
  const serial = String(labelBookingsOf(data).bookings.length + 1);
  const prefix = TRACKING_PREFIX[carrier] ?? carrier.slice(0, 2).toUpperCase();
  return carrier === "dhl" ? `${prefix}${serial.padStart(12, "0")}` : `${prefix}${serial.padStart(10, "0")}DE`;
}
