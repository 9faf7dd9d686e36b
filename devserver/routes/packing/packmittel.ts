// The packing material catalogue of the tenant: read it, or replace it as a whole. Rows are
// checked one by one; a bad row refuses the whole list, so a catalogue is never half replaced.
import { packmittelOf, replacePackmittel, type PackmittelRow } from "../../data/packing/packmittel.js";
import { HttpError, ok } from "../../http/reply.js";
import { tenantRoute, type Route } from "../../http/router.js";

const MAX_ROWS = 500;

const invalid = (message: string) => new HttpError(400, message, "VALIDATION_ERROR");

function text(row: Record<string, unknown>, field: string, index: number): string {
  const value = row[field];
  if (typeof value !== "string" || value.trim() === "") throw invalid(`items[${index}].${field} fehlt.`);
  return value.trim();
}

function millimetres(row: Record<string, unknown>, field: string, index: number): number {
  const value = row[field];
  if (typeof value !== "number" || !Number.isInteger(value) || value <= 0) throw invalid(`items[${index}].${field} muss eine ganze Zahl größer 0 sein.`);
  return value;
}

function readRow(raw: unknown, index: number): PackmittelRow {
  if (typeof raw !== "object" || raw === null || Array.isArray(raw)) throw invalid(`items[${index}] ist kein Objekt.`);
  const row = raw as Record<string, unknown>;
  return {
    external_id: text(row, "external_id", index),
    name: text(row, "name", index),
    length_mm: millimetres(row, "length_mm", index),
    width_mm: millimetres(row, "width_mm", index),
    height_mm: millimetres(row, "height_mm", index),
    is_envelope: row.is_envelope === true,
  };
}

function readItems(body: unknown): PackmittelRow[] {
  const items = typeof body === "object" && body !== null ? (body as { items?: unknown }).items : undefined;
  if (!Array.isArray(items)) throw invalid("items muss eine Liste sein.");
  if (items.length > MAX_ROWS) throw invalid(`Höchstens ${MAX_ROWS} Packmittel.`);
  const rows = items.map(readRow);
  const ids = new Set(rows.map((row) => row.external_id));
  if (ids.size !== rows.length) throw invalid("external_id ist doppelt vergeben.");
  return rows;
}

export const PACKMITTEL_ROUTES: Route[] = [
  tenantRoute("GET", "/api/tenant/packmittel", ({ state, tenantId }) => ok({ items: packmittelOf(state.data, tenantId) })),

  tenantRoute("PUT", "/api/tenant/packmittel", ({ state, tenantId, body }) => {
    const rows = readItems(body);
    replacePackmittel(state.data, tenantId, rows);
    return ok({ items: rows });
  }),
];
