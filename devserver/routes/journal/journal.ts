// The booking journal: recent stock movements newest first, and taking a posted document back
// by a counter-document (owners and admins only). Nothing is ever deleted.
import { findUser } from "../../data/seed.js";
import { movementCount, productTitleOf, type StockBooking, type StockMovement } from "../../data/journal/journal.js";
import { demoId } from "../../data/ids.js";
import { warehousesOfTenant } from "../../data/warehouses/warehouses.js";
import { tenantRoute, type Route, type TenantContext } from "../../http/router.js";
import { HttpError, ok } from "../../http/reply.js";
import type { DevState } from "../../state.js";

export const JOURNAL_DEFAULT_LIMIT = 100;
export const JOURNAL_MAX_LIMIT = 500;
const MAX_REASON_LENGTH = 500;
/** Counter-documents get ids of their own range, after the seeded documents. */
const COUNTER_DOCUMENT_BASE = 0x1000;

function journalLimit(raw: string | null): number {
  if (raw === null || raw === "") return JOURNAL_DEFAULT_LIMIT;
  const limit = Number(raw);
  if (!Number.isInteger(limit) || limit < 1 || limit > JOURNAL_MAX_LIMIT) {
    throw new HttpError(400, `limit muss zwischen 1 und ${JOURNAL_MAX_LIMIT} liegen.`, "VALIDATION_ERROR");
  }
  return limit;
}

function entryOf(state: DevState, booking: StockBooking, movement: StockMovement) {
  return {
    movementId: movement.movementId,
    variantSku: movement.variantSku,
    productTitle: productTitleOf(movement.variantSku),
    movementType: booking.type,
    quantityDelta: movement.quantityDelta,
    fromBinCode: movement.fromBinCode,
    toBinCode: movement.toBinCode,
    note: booking.note,
    createdAt: booking.createdAt,
    actorUserId: booking.actorUserId,
    actorName: findUser(state.data, booking.actorUserId)?.name ?? null,
    documentId: booking.documentId,
    documentNumber: booking.documentNumber,
    documentType: booking.documentId ? booking.type : null,
    documentStatus: booking.status,
    reversalOfDocumentId: booking.reversalOfDocumentId,
    orderNumber: booking.orderNumber,
    lotCode: movement.lotCode,
    warehouseId: booking.warehouseId,
  };
}

function listJournal({ state, tenantId, query }: TenantContext) {
  const warehouseId = query.get("warehouseId") || null;
  if (warehouseId !== null && !warehousesOfTenant(state.data.warehouses, tenantId).some((w) => w.id === warehouseId)) {
    throw new HttpError(404, "Lager nicht gefunden.", "WAREHOUSE_NOT_FOUND");
  }
  const limit = journalLimit(query.get("limit"));
  // Bookings are kept oldest first; equal times keep the later booking on top.
  const bookings = state.data.journal
    .map((booking, index) => ({ booking, index }))
    .filter(({ booking }) => booking.tenantId === tenantId && (warehouseId === null || booking.warehouseId === warehouseId))
    .sort((a, b) => b.booking.createdAt.localeCompare(a.booking.createdAt) || b.index - a.index);
  const entries = bookings.flatMap(({ booking }) => booking.movements.map((m) => entryOf(state, booking, m))).slice(0, limit);
  return ok({ entries });
}

function reasonOf(body: unknown): string {
  const raw = typeof body === "object" && body !== null ? (body as { reason?: unknown }).reason : undefined;
  const reason = typeof raw === "string" ? raw.trim() : "";
  if (reason === "") throw new HttpError(422, "Grund fehlt.", "VALIDATION_ERROR");
  if (reason.length > MAX_REASON_LENGTH) throw new HttpError(422, `Grund ist zu lang (höchstens ${MAX_REASON_LENGTH} Zeichen).`, "VALIDATION_ERROR");
  return reason;
}

function reverseDocument({ state, tenantId, role, user, params, body }: TenantContext) {
  if (role !== "owner" && role !== "admin") {
    throw new HttpError(403, "Nur Inhaber und Admins dürfen Buchungen zurücknehmen.", "FORBIDDEN");
  }
  const reason = reasonOf(body);
  const original = state.data.journal.find((b) => b.tenantId === tenantId && b.documentId === params.documentId);
  if (!original) throw new HttpError(404, "Beleg nicht gefunden.", "DOCUMENT_NOT_FOUND");
  if (original.reversalOfDocumentId) throw new HttpError(409, "Ein Gegenbeleg kann nicht zurückgenommen werden.", "DOCUMENT_IS_REVERSAL");
  // A second take-back would book the stock back twice.
  if (original.status === "REVERSED") throw new HttpError(409, "Beleg wurde bereits zurückgenommen.", "ALREADY_REVERSED");
  if (original.status !== "POSTED") throw new HttpError(409, "Nur gebuchte Belege können zurückgenommen werden.", "DOCUMENT_NOT_POSTED");

  const counterCount = state.data.journal.filter((b) => b.reversalOfDocumentId).length;
  const lastMovement = movementCount(state.data.journal);
  const movements = original.movements.map((m, i) => ({
    movementId: demoId("stockMovement", lastMovement + i + 1),
    variantSku: m.variantSku,
    quantityDelta: m.quantityDelta === 0 ? 0 : -m.quantityDelta,
    fromBinCode: m.toBinCode,
    toBinCode: m.fromBinCode,
    lotCode: m.lotCode,
  }));
  const counter: StockBooking = {
    tenantId,
    warehouseId: original.warehouseId,
    documentId: demoId("stockDocument", COUNTER_DOCUMENT_BASE + counterCount + 1),
    documentNumber: `ST-${original.documentNumber}`,
    type: original.type,
    status: "POSTED",
    reversalOfDocumentId: original.documentId,
    orderNumber: original.orderNumber,
    note: reason,
    createdAt: new Date(state.settings.now()).toISOString(),
    actorUserId: user.id,
    movements,
  };
  original.status = "REVERSED";
  state.data.journal.push(counter);
  return ok(
    { documentId: counter.documentId, documentNumber: counter.documentNumber, reversalOfDocumentId: original.documentId, documentStatus: counter.status },
    201,
  );
}

export const JOURNAL_ROUTES: Route[] = [
  tenantRoute("GET", "/api/inventory/journal", listJournal),
  tenantRoute("POST", "/api/inventory/documents/:documentId/reverse", reverseDocument),
];
