// Customs master data and papers: tariff codes of products per destination market, the net weight
// changes made from stations, and the customs export of third-country orders booked through
// Pakajo (one export shipment per parcel, its commercial invoices and their print records). They
// belong to the demo data they were seeded for, so a reset starts them over.
import { createHash } from "node:crypto";
import { EU_COUNTRIES } from "../../../ui/stations/packing/logic/queue-zones.js";
import { recipientCountry } from "../../routes/carriers/dhl-address.js";
import { makePdf } from "../documents/pdf.js";
import type { Variant } from "../catalogue/catalogue.js";
import type { DemoOrder, OrderLine } from "../orders/orders.js";
import type { DemoData } from "../seed.js";
import { DEMO_TENANT_ID } from "../session/tenants.js";

export interface TariffCode {
  id: string;
  tenantId: string;
  product_id: string;
  /** "" = valid for every variant of the product. */
  variant_id: string;
  market: string;
  code: string;
  source: string;
  verified_at: string | null;
}

export interface NetWeightChange {
  variantId: string;
  userId: string;
  at: string;
  source: string;
  oldGrams: number;
  grams: number;
}

export interface ExportShipment {
  id: string;
  tenantId: string;
  orderId: string;
  /** The parcel (fulfilment) the papers belong to. */
  fulfillmentId: string;
  status: "confirmed" | "draft";
  commercial_invoice_required: boolean;
  invoice_copies: number;
  verification_status: "pending" | "matched" | "mismatch";
  attached_confirmed_at: string | null;
  tracking_number: string;
  market: string;
}

export interface InvoiceDocument {
  id: string;
  tenantId: string;
  export_shipment_id: string;
  version: number;
  invoice_number: string;
  required_copies: number;
  print_status: "not_printed" | "printed" | "failed";
  printed_copies: number;
  sourceHash: string;
  pdf: Buffer;
}

export interface PrintRecord {
  documentId: string;
  userId: string;
  success: boolean;
  copies: number;
  error: string | null;
  at: string;
}

export interface CustomsEvent {
  export_shipment_id: string;
  type: string;
  at: string;
}

export interface CustomsWorld {
  tariffCodes: TariffCode[];
  netWeights: NetWeightChange[];
  shipments: ExportShipment[];
  documents: InvoiceDocument[];
  prints: PrintRecord[];
  events: CustomsEvent[];
  /** Pakajo answers the next verification with "unavailable" (test control). */
  pakajoUnavailable: boolean;
}

export interface GateReason {
  code: string;
  message: string;
  exportShipmentId: string;
}

/** [SKU, market, code, only this variant]: the demo articles with codes; the rest have none, so stations have work. */
const SEEDED_CODES: ReadonlyArray<[sku: string, market: string, code: string]> = [
  ["VD3-60", "US", "2106.90.92"],
  ["VD3-60", "CH", "2106.9098"],
  ["HF-10", "US", "2309.10.00"],
  ["HF-10", "CH", "2309.1000"],
  ["GS-500", "GB", "8201.50.00"],
  ["TK-1L", "NO", "9617.00.00"],
];

const DEFAULT_INVOICE_COPIES = 2;
const WORLDS = new WeakMap<DemoData, CustomsWorld>();

function seedCustoms(data: DemoData): CustomsWorld {
  const tariffCodes = SEEDED_CODES.flatMap(([sku, market, code], i) => {
    const variant = data.catalogue.variants.find((candidate) => candidate.tenant_id === DEMO_TENANT_ID && candidate.sku === sku);
    if (!variant) return [];
    return [
      {
        id: `tc-${i + 1}`,
        tenantId: DEMO_TENANT_ID,
        product_id: variant.product_id,
        variant_id: "",
        market,
        code,
        source: "Stammdaten",
        verified_at: "2024-01-15",
      },
    ];
  });
  return { tariffCodes, netWeights: [], shipments: [], documents: [], prints: [], events: [], pakajoUnavailable: false };
}

export function customsOf(data: DemoData): CustomsWorld {
  let world = WORLDS.get(data);
  if (!world) {
    world = seedCustoms(data);
    WORLDS.set(data, world);
  }
  return world;
}

/** A two-letter destination outside the EU, else null. */
export function thirdCountryOf(order: DemoOrder): string | null {
  const country = recipientCountry(order.record.shipping_address);
  return country && !EU_COUNTRIES.has(country) ? country : null;
}

/** The station's catalogue variant of an order line: by id, else by the warehouse SKU. */
export function variantOfLine(data: DemoData, tenantId: string, line: OrderLine): Variant | undefined {
  const variants = data.catalogue.variants.filter((variant) => variant.tenant_id === tenantId);
  return variants.find((variant) => variant.id === line.variant_id) ?? variants.find((variant) => variant.sku === (line.variant?.sku ?? line.sku));
}

export function tariffCodeFor(world: CustomsWorld, tenantId: string, variant: Variant, market: string): TariffCode | undefined {
  const inMarket = world.tariffCodes.filter((entry) => entry.tenantId === tenantId && entry.product_id === variant.product_id && entry.market === market);
  return inMarket.find((entry) => entry.variant_id === variant.id) ?? inMarket.find((entry) => entry.variant_id === "");
}

export interface CustomsFinding {
  code: string;
  field: string;
  sku?: string;
  message: string;
  fix: string;
}

/** What the customs declaration of these lines lacks in the master data for the market. */
export function customsFindings(data: DemoData, tenantId: string, lines: readonly OrderLine[], market: string): CustomsFinding[] {
  const world = customsOf(data);
  return lines
    .filter((line) => line.requires_shipping !== false && line.quantity - (line.cancelled_quantity ?? 0) > 0)
    .flatMap((line): CustomsFinding[] => {
      const variant = variantOfLine(data, tenantId, line);
      const sku = line.variant?.sku ?? line.sku;
      if (!variant) return [{ code: "ARTICLE_UNKNOWN", field: "variant_id", sku, message: "Artikel nicht im Stamm", fix: "Artikel in Quarlon verknüpfen" }];
      const findings: CustomsFinding[] = [];
      if (!tariffCodeFor(world, tenantId, variant, market))
        findings.push({
          code: "TARIFF_CODE_MISSING",
          field: "tariff_code",
          sku,
          message: `Kein Tarifcode für ${market}`,
          fix: "Tarifcode im Artikelstamm nachtragen",
        });
      if (!(variant.grams > 0))
        findings.push({ code: "NET_WEIGHT_MISSING", field: "net_weight", sku, message: "Nettogewicht fehlt", fix: "Gewicht im Artikelstamm nachtragen" });
      return findings;
    });
}

/** The export shipments of the order: one per Pakajo parcel to a third country, made when first asked for. */
export function exportShipmentsOf(data: DemoData, order: DemoOrder): ExportShipment[] {
  const world = customsOf(data);
  const market = thirdCountryOf(order);
  if (market) {
    for (const parcel of order.record.fulfillments) {
      const carrier = (parcel as { carrier?: string }).carrier ?? parcel.service;
      if (carrier !== "pakajo" || world.shipments.some((shipment) => shipment.fulfillmentId === parcel.id)) continue;
      const shipment: ExportShipment = {
        id: `cex-${world.shipments.length + 1}`,
        tenantId: order.tenantId,
        orderId: order.record.id,
        fulfillmentId: parcel.id,
        status: "confirmed",
        commercial_invoice_required: true,
        invoice_copies: DEFAULT_INVOICE_COPIES,
        verification_status: "pending",
        attached_confirmed_at: null,
        tracking_number: parcel.tracking_number,
        market,
      };
      world.shipments.push(shipment);
      world.events.push({ export_shipment_id: shipment.id, type: "created", at: parcel.created_at });
    }
  }
  return world.shipments.filter((shipment) => shipment.orderId === order.record.id);
}

export function latestDocument(world: CustomsWorld, shipmentId: string): InvoiceDocument | undefined {
  return world.documents.filter((document) => document.export_shipment_id === shipmentId).sort((a, b) => b.version - a.version)[0];
}

export function invoicePrinted(world: CustomsWorld, shipment: ExportShipment): boolean {
  const document = latestDocument(world, shipment.id);
  return !shipment.commercial_invoice_required || (document !== undefined && document.printed_copies >= document.required_copies);
}

/** What still keeps the parcel from leaving, in the server's words. */
export function gateReasons(world: CustomsWorld, shipment: ExportShipment): GateReason[] {
  const reasons: GateReason[] = [];
  const add = (code: string, message: string) => reasons.push({ code, message, exportShipmentId: shipment.id });
  if (shipment.status !== "confirmed") add("CUSTOMS_SHIPMENT_NOT_CONFIRMED", "Die Sendung ist bei Pakajo nicht bestätigt.");
  if (shipment.verification_status !== "matched") add("VERIFICATION_NOT_MATCHED", "Zolldaten noch nicht mit Pakajo abgeglichen.");
  const document = latestDocument(world, shipment.id);
  if (shipment.commercial_invoice_required && !document) add("INVOICE_MISSING", "Handelsrechnung noch nicht erstellt.");
  else if (!invoicePrinted(world, shipment))
    add("INVOICE_NOT_PRINTED", `Handelsrechnung nicht vollständig gedruckt (${document?.printed_copies ?? 0} von ${document?.required_copies ?? 0}).`);
  if (!shipment.attached_confirmed_at) add("DOCUMENTS_NOT_ATTACHED", "Dokumente nicht als außen beigelegt bestätigt.");
  return reasons;
}

/** A new version of the shipment's commercial invoice, made from the order and the master data of now. */
export function createInvoice(data: DemoData, order: DemoOrder, shipment: ExportShipment, nowMs: number): InvoiceDocument {
  const world = customsOf(data);
  const version = (latestDocument(world, shipment.id)?.version ?? 0) + 1;
  const number = `CI-${new Date(nowMs).getUTCFullYear()}-${String(world.documents.length + 1).padStart(5, "0")}`;
  const lines = order.record.line_items.map((line) => {
    const variant = variantOfLine(data, order.tenantId, line);
    const code = variant ? (tariffCodeFor(world, order.tenantId, variant, shipment.market)?.code ?? "—") : "—";
    return `${line.quantity} x ${line.variant?.sku ?? line.sku}  ${line.title}  HS ${code}  ${variant?.grams ?? 0} g  ${line.price} EUR`;
  });
  const text = [
    `Handelsrechnung / Commercial Invoice ${number} (Version ${version})`,
    `Auftrag ${order.record.order_number ?? order.record.id} · Sendung ${shipment.tracking_number} · Ziel ${shipment.market}`,
    "",
    ...lines,
  ];
  const document: InvoiceDocument = {
    id: `cdoc-${world.documents.length + 1}`,
    tenantId: order.tenantId,
    export_shipment_id: shipment.id,
    version,
    invoice_number: number,
    required_copies: shipment.invoice_copies,
    print_status: "not_printed",
    printed_copies: 0,
    sourceHash: createHash("sha256").update(text.join("\n")).digest("hex"),
    pdf: makePdf({ widthMm: 210, heightMm: 297, lines: text, fontSize: 10 }),
  };
  world.documents.push(document);
  world.events.push({ export_shipment_id: shipment.id, type: "invoice_created", at: new Date(nowMs).toISOString() });
  return document;
}
