// A small journal: a transfer of three movements, a loose movement, a receipt with its
// counter-document, and a draft.
import type { JournalEntry } from "./journal-logic.js";

export const PACKER = "user-packer";
export const ADMIN = "user-admin";

const move = (over: JournalEntry): JournalEntry => ({ createdAt: "2027-03-01T10:00:00Z", documentStatus: "POSTED", ...over });

export const JOURNAL: JournalEntry[] = [
  move({ movementId: "m7", documentId: "d9", documentNumber: "ST-WE-1", documentType: "GOODS_RECEIPT", reversalOfDocumentId: "d2", variantSku: "KS-01", quantityDelta: -4, toBinCode: "A-01", actorUserId: ADMIN, actorName: "Sabine", note: "falsch gezählt" }),
  move({ movementId: "m1", documentId: "d1", documentNumber: "UM-1", documentType: "TRANSFER", variantSku: "KS-01", productTitle: "Kratzbaum", quantityDelta: 3, fromBinCode: "A-01", toBinCode: "B-02", actorUserId: PACKER, actorName: "Jonas", orderNumber: "#1001" }),
  move({ movementId: "m2", documentId: "d1", documentNumber: "UM-1", documentType: "TRANSFER", variantSku: "KS-02", variantTitle: "Napf", quantityDelta: 1, fromBinCode: "A-01", toBinCode: "B-02", lotCode: "L7", actorUserId: ADMIN }),
  {},
  move({ movementId: "m3", documentId: "d1", documentNumber: "UM-1", documentType: "TRANSFER", variantSku: "KS-03", quantityDelta: 2, fromBinCode: "A-01", toBinCode: "A-01" }),
  move({ movementId: "m4", documentId: null, movementType: "STOCK_CORRECTION", variantSku: "KS-04", quantityDelta: 0, fromBinCode: "C-01", documentStatus: null, actorUserId: PACKER }),
  move({ movementId: "m5", documentId: "d2", documentNumber: "WE-1", documentType: "GOODS_RECEIPT", variantSku: "KS-01", quantityDelta: 4, toBinCode: "A-01", actorUserId: ADMIN }),
  move({ movementId: "m6", documentId: "d3", documentNumber: "KO-1", movementType: "ADJUSTMENT", documentStatus: "draft", variantSku: "KS-05", quantityDelta: -2, actorUserId: PACKER }),
  move({ movementId: "m8", documentId: "d4", documentNumber: "KO-2", movementType: "adjustment", documentStatus: "posted", variantSku: "KS-05", quantityDelta: -1, actorUserId: PACKER }),
];
