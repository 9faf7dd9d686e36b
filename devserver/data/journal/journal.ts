// Stock bookings for the booking journal: documents (several movements each) and single
// movements without a document. Times are relative to the moment of seeding.
import { ARTICLES } from "../catalogue/articles.js";
import { demoId } from "../ids.js";
import { DEMO_TENANT_ID, SECOND_TENANT_ID } from "../session/tenants.js";
import { ADMIN_ID, LEAD_ID, PACKER_ID } from "../session/users.js";
import { HAMBURG_WAREHOUSE_ID, KIEL_WAREHOUSE_ID, LEIPZIG_WAREHOUSE_ID } from "../warehouses/warehouses.js";

export type DocumentStatus = "DRAFT" | "POSTED" | "REVERSED";

export interface StockMovement {
  movementId: string;
  variantSku: string;
  quantityDelta: number;
  fromBinCode: string | null;
  toBinCode: string | null;
  lotCode: string | null;
}

/** One booking: a document, or (documentId null) a single movement booked without one. */
export interface StockBooking {
  tenantId: string;
  warehouseId: string;
  documentId: string | null;
  documentNumber: string | null;
  /** Document type, or the movement type of a booking without document. */
  type: string;
  status: DocumentStatus | null;
  reversalOfDocumentId: string | null;
  orderNumber: string | null;
  note: string | null;
  createdAt: string;
  actorUserId: string;
  movements: StockMovement[];
}

const MINUTE_MS = 60_000;

export const DEMO_DOCUMENT_IDS = {
  transfer: demoId("stockDocument", 1),
  receipt: demoId("stockDocument", 2),
  issue: demoId("stockDocument", 3),
  adjustment: demoId("stockDocument", 4),
  draft: demoId("stockDocument", 5),
  putaway: demoId("stockDocument", 6),
  leipzig: demoId("stockDocument", 7),
  kiel: demoId("stockDocument", 8),
} as const;

/** Movement ids are numbered through the journal; movements are never removed, so the count is the last number used. */
export function movementCount(journal: readonly StockBooking[]): number {
  return journal.reduce((n, b) => n + b.movements.length, 0);
}

export function seedJournal(now: number): StockBooking[] {
  let seq = 0;
  const move = (
    variantSku: string,
    quantityDelta: number,
    fromBinCode: string | null,
    toBinCode: string | null,
    lotCode: string | null = null,
  ): StockMovement => ({
    movementId: demoId("stockMovement", ++seq),
    variantSku,
    quantityDelta,
    fromBinCode,
    toBinCode,
    lotCode,
  });
  const at = (minutesAgo: number) => new Date(now - minutesAgo * MINUTE_MS).toISOString();
  const booking = (over: Partial<StockBooking> & Pick<StockBooking, "type" | "createdAt" | "actorUserId" | "movements">): StockBooking => ({
    tenantId: DEMO_TENANT_ID,
    warehouseId: HAMBURG_WAREHOUSE_ID,
    documentId: null,
    documentNumber: null,
    status: "POSTED",
    reversalOfDocumentId: null,
    orderNumber: null,
    note: null,
    ...over,
  });
  // Oldest first; the journal answers newest first.
  return [
    booking({
      documentId: DEMO_DOCUMENT_IDS.receipt,
      documentNumber: "WE-2027-0041",
      type: "GOODS_RECEIPT",
      createdAt: at(300),
      actorUserId: ADMIN_ID,
      note: "Lieferung Tierbedarf Nord",
      movements: [move("HF-10", 12, null, "WE-01", "L2027-11"), move("KS-03", 40, null, "WE-01", "L2027-12")],
    }),
    booking({
      documentId: DEMO_DOCUMENT_IDS.putaway,
      documentNumber: "EL-2027-0107",
      type: "PUTAWAY",
      createdAt: at(240),
      actorUserId: LEAD_ID,
      movements: [move("HF-10", 12, "WE-01", "A-01-02", "L2027-11")],
    }),
    booking({
      documentId: DEMO_DOCUMENT_IDS.draft,
      documentNumber: "KO-2027-0009",
      type: "ADJUSTMENT",
      status: "DRAFT",
      createdAt: at(180),
      actorUserId: LEAD_ID,
      note: "Zählung offen",
      movements: [move("GH-M", -1, "C-03-01", null)],
    }),
    booking({
      documentId: DEMO_DOCUMENT_IDS.issue,
      documentNumber: "WA-2027-0311",
      type: "GOODS_ISSUE",
      orderNumber: "#1042",
      createdAt: at(90),
      actorUserId: PACKER_ID,
      movements: [move("KB-M", -1, "B-02-04", null), move("LL-RT", -2, "B-03-01", null)],
    }),
    booking({ type: "STOCKTAKE", createdAt: at(60), actorUserId: PACKER_ID, note: "Platzprüfung", movements: [move("ZN-100", 3, null, "D-01-01")] }),
    booking({
      documentId: DEMO_DOCUMENT_IDS.adjustment,
      documentNumber: "KO-2027-0010",
      type: "ADJUSTMENT",
      createdAt: at(45),
      actorUserId: ADMIN_ID,
      note: "Bruch",
      movements: [move("TK-1L", -1, "E-02-03", null)],
    }),
    booking({
      documentId: DEMO_DOCUMENT_IDS.transfer,
      documentNumber: "UM-2027-0153",
      type: "TRANSFER",
      createdAt: at(20),
      actorUserId: PACKER_ID,
      note: "Griffplatz aufgefüllt",
      movements: [move("VD3-60", 6, "R-01-01", "A-02-01"), move("MG-120", 4, "R-01-02", "A-02-02"), move("OM3-90", 5, "R-01-03", "A-02-03", "L2028-02")],
    }),
    booking({
      documentId: DEMO_DOCUMENT_IDS.leipzig,
      documentNumber: "UM-2027-0154",
      type: "TRANSFER",
      warehouseId: LEIPZIG_WAREHOUSE_ID,
      createdAt: at(15),
      actorUserId: ADMIN_ID,
      movements: [move("PE-20", 10, "L-01-01", "L-02-01")],
    }),
    booking({
      documentId: DEMO_DOCUMENT_IDS.kiel,
      documentNumber: "WE-2027-0900",
      type: "GOODS_RECEIPT",
      tenantId: SECOND_TENANT_ID,
      warehouseId: KIEL_WAREHOUSE_ID,
      createdAt: at(30),
      actorUserId: ADMIN_ID,
      movements: [move("SK-200", 8, null, "K-01-01")],
    }),
  ];
}

export function productTitleOf(sku: string): string | null {
  const article = ARTICLES.find((a) => a.sku === sku);
  if (!article) return null;
  return article.variantTitle !== "Default Title" ? `${article.productTitle} · ${article.variantTitle}` : article.productTitle;
}
