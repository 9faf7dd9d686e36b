// Order holds: an order on hold leaves every station's queue and gets no shipping label until
// someone releases it with a note. Released holds stay on record (inactive).
export interface HoldReason {
  code: string;
  label: string;
}

export const HOLD_REASONS: readonly HoldReason[] = [
  { code: "ADRESSE_PRUEFEN", label: "Adresse prüfen" },
  { code: "KUNDE_RUECKFRAGE", label: "Rückfrage beim Kunden" },
  { code: "ZAHLUNG_PRUEFEN", label: "Zahlung prüfen" },
  { code: "WARE_FEHLT", label: "Ware fehlt oder beschädigt" },
  { code: "BETRUGSVERDACHT", label: "Betrugsverdacht" },
  { code: "SONSTIGES", label: "Sonstiges" },
];

/** A reason that explains nothing by itself; holding with it needs a note. */
export const REASON_NEEDING_NOTE = "SONSTIGES";

export interface OrderHold {
  id: string;
  tenantId: string;
  orderId: string;
  reasonCode: string;
  note: string | null;
  heldByUserId: string;
  heldAt: string;
  active: boolean;
  releasedByUserId: string | null;
  releasedAt: string | null;
  releaseNote: string | null;
}

export function activeHold(holds: readonly OrderHold[], tenantId: string, orderId: string): OrderHold | undefined {
  return holds.find((hold) => hold.active && hold.tenantId === tenantId && hold.orderId === orderId);
}
