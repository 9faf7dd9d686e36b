// Packing materials on the server (GET and PUT /api/tenant/packmittel). The server keeps name and
// inner dimensions and currently drops the extra fields silently; the station sends them anyway
// and keeps its own values of them when it loads the server's list.
import { isRecord } from "../../../core/records.js";
import { normalizeCarton, type Carton } from "./cartons.js";

export interface PackmittelRow {
  external_id: string;
  name: string;
  length_mm: number;
  width_mm: number;
  height_mm: number;
  is_envelope: boolean;
  type?: string;
  code?: string;
  tare_g?: number;
  max_load_g?: number;
  stock?: number;
  is_default?: boolean;
  is_active?: boolean;
}

export function toServerRow(carton: Carton): PackmittelRow {
  const row: PackmittelRow = {
    external_id: carton.id,
    name: carton.name,
    length_mm: carton.lengthMm,
    width_mm: carton.widthMm,
    height_mm: carton.heightMm,
    is_envelope: carton.isEnvelope,
  };
  if (carton.type !== undefined) row.type = carton.type;
  if (carton.code !== undefined) row.code = carton.code;
  if (carton.tareG !== undefined) row.tare_g = carton.tareG;
  if (carton.maxLoadG !== undefined) row.max_load_g = carton.maxLoadG;
  if (carton.stock !== undefined) row.stock = carton.stock;
  if (carton.isDefault) row.is_default = true;
  if (carton.active === false) row.is_active = false;
  return row;
}

export function fromServerRow(row: unknown): Carton | null {
  if (!isRecord(row)) return null;
  return normalizeCarton({
    id: row.external_id,
    name: row.name,
    lengthMm: row.length_mm,
    widthMm: row.width_mm,
    heightMm: row.height_mm,
    isEnvelope: row.is_envelope,
    type: row.type,
    code: row.code,
    tareG: row.tare_g,
    maxLoadG: row.max_load_g,
    stock: row.stock,
    isDefault: row.is_default,
    active: row.is_active,
  });
}

/** The materials of a GET answer; an answer without a list is an error, an empty catalogue an empty list. */
export function readPackmittelAnswer(answer: unknown): Carton[] {
  const data = isRecord(answer) && isRecord(answer.data) ? answer.data : null;
  if (!data || !Array.isArray(data.items)) throw new Error("Invalid server response");
  return data.items.map(fromServerRow).filter((carton): carton is Carton => carton !== null);
}

const EXTRA_FIELDS = ["type", "code", "tareG", "maxLoadG", "stock", "isDefault", "active"] as const;

/** Name and dimensions from the server; each extra field the server delivers wins, else the local one of the same id. */
export function mergeLocalExtras(downloaded: readonly Carton[], local: readonly Carton[]): Carton[] {
  return downloaded.map((carton) => {
    const own = local.find((entry) => entry.id === carton.id);
    if (!own) return carton;
    const merged: Record<string, unknown> = { ...carton };
    for (const field of EXTRA_FIELDS) {
      if (merged[field] === undefined && own[field] !== undefined) merged[field] = own[field];
    }
    return normalizeCarton(merged) ?? carton;
  });
}

export const PACKMITTEL_TEXTS = Object.freeze({
  uploaded: "Packmittel hochgeladen. Leergewicht, Art und Bestand bleiben vorerst an dieser Station.",
  uploadFailed: (message: string) => `Upload fehlgeschlagen: ${message}`,
  replaceTitle: "Packmittel ersetzen?",
  replaceText: "Lokale Packmittel durch die Server-Version ersetzen? Leergewicht, Art und Bestand gleichnamiger Einträge bleiben erhalten.",
  downloaded: "Packmittel vom Server geladen.",
  downloadFailed: (message: string) => `Download fehlgeschlagen: ${message}`,
});
