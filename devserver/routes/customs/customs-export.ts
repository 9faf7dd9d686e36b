// Customs papers of an order leaving the customs territory: export state, preview, invoice, verify, attach, documents.
import {
  createInvoice,
  customsFindings,
  customsOf,
  exportShipmentsOf,
  gateReasons,
  invoicePrinted,
  latestDocument,
  thirdCountryOf,
  type ExportShipment,
  type InvoiceDocument,
} from "../../data/customs/customs.js";
import type { DemoOrder } from "../../data/orders/orders.js";
import { HttpError, ok, type Reply } from "../../http/reply.js";
import { tenantRoute, type Route, type TenantContext } from "../../http/router.js";
import { bodyField, invalidBody } from "../orders/body-fields.js";
import { orderOf } from "../orders/order-changes.js";

const MAX_PRINT_COPIES = 20;
const MAX_ERROR_LENGTH = 500;

const nowIso = (ctx: TenantContext) => new Date(ctx.state.settings.now()).toISOString();

function shipmentView(shipment: ExportShipment) {
  const { id, status, commercial_invoice_required, invoice_copies, verification_status, attached_confirmed_at, tracking_number } = shipment;
  return { id, status, commercial_invoice_required, invoice_copies, verification_status, attached_confirmed_at, tracking_number };
}

function documentView(document: InvoiceDocument) {
  const { id, export_shipment_id, version, invoice_number, required_copies, print_status, printed_copies } = document;
  return { id, export_shipment_id, version, invoice_number, required_copies, print_status, printed_copies };
}

function exportState(ctx: TenantContext, order: DemoOrder) {
  const world = customsOf(ctx.state.data);
  const shipments = exportShipmentsOf(ctx.state.data, order);
  const ids = new Set(shipments.map((shipment) => shipment.id));
  const reasons = shipments.flatMap((shipment) => gateReasons(world, shipment));
  return {
    shipments: shipments.map(shipmentView),
    documents: world.documents.filter((document) => ids.has(document.export_shipment_id)).map(documentView),
    events: world.events.filter((event) => ids.has(event.export_shipment_id)),
    packGate: { blocked: reasons.length > 0, reasons },
  };
}

function shipmentOf(ctx: TenantContext): { order: DemoOrder; shipment: ExportShipment } {
  const order = orderOf(ctx.state, ctx.tenantId, ctx.params.orderId);
  const shipment = exportShipmentsOf(ctx.state.data, order).find((candidate) => candidate.id === ctx.params.exportId);
  if (!shipment) throw new HttpError(404, "Zollsendung nicht gefunden.", "CUSTOMS_EXPORT_NOT_FOUND");
  return { order, shipment };
}

function event(ctx: TenantContext, shipment: ExportShipment, type: string): void {
  customsOf(ctx.state.data).events.push({ export_shipment_id: shipment.id, type, at: nowIso(ctx) });
}

/** Checks the master data of the order's lines for the destination, stops before the carrier call; books nothing. */
function preview(ctx: TenantContext): Reply {
  const order = orderOf(ctx.state, ctx.tenantId, ctx.params.orderId);
  const market = thirdCountryOf(order);
  if (!market) throw new HttpError(422, "Keine Zollsendung: das Ziel liegt im Zollgebiet der EU.", "CUSTOMS_NOT_REQUIRED");
  if (String(bodyField(ctx.body, "carrier_code") ?? "").toLowerCase() !== "pakajo") throw invalidBody("Die Zoll-Vorschau gibt es nur für Pakajo.");
  const issues = customsFindings(ctx.state.data, ctx.tenantId, order.record.line_items, market);
  if (issues.length > 0) throw new HttpError(422, "Zoll-Preflight gestoppt.", "CUSTOMS_PREFLIGHT_FAILED", { ok: false, issues });
  return ok({ customs: { ok: true, issues: [] } });
}

function invoice(ctx: TenantContext): Reply {
  const { order, shipment } = shipmentOf(ctx);
  const document = createInvoice(ctx.state.data, order, shipment, ctx.state.settings.now());
  return ok({ documentId: document.id, version: document.version, sourceHash: document.sourceHash }, 201);
}

/** A read-only comparison of the snapshot with Pakajo: matched once the master data is complete. */
function verify(ctx: TenantContext): Reply {
  const { order, shipment } = shipmentOf(ctx);
  const world = customsOf(ctx.state.data);
  if (world.pakajoUnavailable) {
    world.pakajoUnavailable = false;
    return ok({ status: "unavailable", checks: [] });
  }
  const findings = customsFindings(ctx.state.data, ctx.tenantId, order.record.line_items, shipment.market);
  const checks = [
    { check: "tracking_number", ok: true, message: `Sendung ${shipment.tracking_number} bei Pakajo gefunden` },
    ...findings.map((finding) => ({ check: finding.field, ok: false, message: `${finding.sku ?? ""}: ${finding.message}`.trim() })),
  ];
  shipment.verification_status = findings.length === 0 ? "matched" : "mismatch";
  event(ctx, shipment, `verification_${shipment.verification_status}`);
  return ok({ status: shipment.verification_status, checks });
}

function attach(ctx: TenantContext): Reply {
  const { shipment } = shipmentOf(ctx);
  if (!invoicePrinted(customsOf(ctx.state.data), shipment))
    throw new HttpError(409, "Die Handelsrechnung ist noch nicht vollständig gedruckt.", "INVOICE_NOT_PRINTED");
  shipment.attached_confirmed_at ??= nowIso(ctx);
  event(ctx, shipment, "documents_attached");
  return ok({ attachedConfirmedAt: shipment.attached_confirmed_at });
}

function documentOf(ctx: TenantContext): InvoiceDocument {
  const document = customsOf(ctx.state.data).documents.find((candidate) => candidate.id === ctx.params.docId && candidate.tenantId === ctx.tenantId);
  if (!document) throw new HttpError(404, "Zolldokument nicht gefunden.", "CUSTOMS_DOCUMENT_NOT_FOUND");
  return document;
}

function documentPdf(ctx: TenantContext): Reply {
  const document = documentOf(ctx);
  return {
    status: 200,
    headers: { "content-type": "application/pdf", "content-disposition": `inline; filename="${document.invoice_number}.pdf"` },
    body: document.pdf,
  };
}

/** Records a print; only a successful print of at least the required copies counts as printed. */
function printed(ctx: TenantContext): Reply {
  const document = documentOf(ctx);
  const success = bodyField(ctx.body, "success");
  const copies = bodyField(ctx.body, "copies");
  const error = bodyField(ctx.body, "error");
  if (typeof success !== "boolean") throw invalidBody("success muss true oder false sein.");
  if (typeof copies !== "number" || !Number.isInteger(copies) || copies < 0 || copies > MAX_PRINT_COPIES)
    throw invalidBody(`copies muss 0 bis ${MAX_PRINT_COPIES} sein.`);
  if (error !== undefined && (typeof error !== "string" || error.length > MAX_ERROR_LENGTH))
    throw invalidBody(`error ist Text bis ${MAX_ERROR_LENGTH} Zeichen.`);
  const world = customsOf(ctx.state.data);
  world.prints.push({ documentId: document.id, userId: ctx.user.id, success, copies, error: typeof error === "string" ? error : null, at: nowIso(ctx) });
  if (success && copies >= document.required_copies) {
    document.print_status = "printed";
    document.printed_copies = Math.max(document.printed_copies, copies);
  } else if (!success && document.print_status !== "printed") {
    document.print_status = "failed";
  }
  const shipment = world.shipments.find((candidate) => candidate.id === document.export_shipment_id);
  if (shipment) event(ctx, shipment, success ? "invoice_printed" : "invoice_print_failed");
  return ok({
    printStatus: document.print_status,
    printedCopies: document.printed_copies,
    latest: shipment ? latestDocument(world, shipment.id)?.id === document.id : false,
  });
}

export const CUSTOMS_EXPORT_ROUTES: Route[] = [
  tenantRoute("GET", "/api/orders/:orderId/customs-export", (ctx) => ok(exportState(ctx, orderOf(ctx.state, ctx.tenantId, ctx.params.orderId)))),
  tenantRoute("POST", "/api/orders/:orderId/customs-export/preview", preview),
  tenantRoute("POST", "/api/orders/:orderId/customs-export/:exportId/invoice", invoice),
  tenantRoute("POST", "/api/orders/:orderId/customs-export/:exportId/verify", verify),
  tenantRoute("POST", "/api/orders/:orderId/customs-export/:exportId/attach", attach),
  tenantRoute("GET", "/api/customs-documents/:docId", documentPdf),
  tenantRoute("POST", "/api/customs-documents/:docId/print", printed),
];
