// The customs preview before a Pakajo label: what must be chosen before asking (nothing is sent
// without it), and the server's answer, or its rejection, as the lines of one banner.
import { isRecord } from "../../../../core/records.js";

export const PREVIEW_TEXTS = Object.freeze({
  button: "🛃 Zoll vorab prüfen",
  tooltip: "Zolldaten jetzt prüfen — bucht nichts",
  onlyPakajo: "Die Zoll-Vorschau gibt es nur für Pakajo.",
  tariffFirst: "Erst einen Tarif wählen — die Zoll-Vorschau braucht ihn.",
  weighFirst: "Erst wiegen — die Zoll-Vorschau braucht das Gewicht.",
  unusable: "Die Vorschau hat keine verwertbare Antwort geliefert.",
  complete: "Zolldaten vollständig — das Label kann erstellt werden.",
  stopped: "Zoll-Preflight gestoppt.",
  failed: (message: string) => `Vorschau fehlgeschlagen: ${message}`,
});

const positive = (value: unknown): boolean => typeof value === "number" && Number.isFinite(value) && value > 0;

/** Why the preview cannot be asked for with this label body; null when it can. */
export function customsPreviewProblem(body: { carrier_code?: unknown; shipping_product_id?: unknown; weight_kg?: unknown }): string | null {
  if (String(body.carrier_code ?? "").toLowerCase() !== "pakajo") return PREVIEW_TEXTS.onlyPakajo;
  if (!positive(body.shipping_product_id)) return PREVIEW_TEXTS.tariffFirst;
  if (!positive(body.weight_kg)) return PREVIEW_TEXTS.weighFirst;
  return null;
}

export interface PreviewResult {
  ok: boolean;
  lines: string[];
}

const text = (value: unknown): string => (typeof value === "string" ? value.trim() : "");

function findingLine(finding: Record<string, unknown>): string {
  const sku = text(finding.sku);
  const message = text(finding.message) || text(finding.code) || "Befund";
  const fix = text(finding.fix);
  return `${sku ? `${sku}: ` : ""}${message}${fix ? ` — ${fix}` : ""}`;
}

/**
 * The preview's answer (its `customs` part, or the value itself) or the payload of its rejection,
 * which has the same shape with `ok` false and `issues`.
 */
export function customsPreviewResult(answer: unknown): PreviewResult {
  const data = isRecord(answer) && isRecord(answer.data) ? answer.data : answer;
  const customs = isRecord(data) && isRecord(data.customs) ? data.customs : data;
  if (!isRecord(customs) || typeof customs.ok !== "boolean") return { ok: false, lines: [PREVIEW_TEXTS.unusable] };
  const findings = (Array.isArray(customs.issues) ? customs.issues : []).filter(isRecord);
  if (customs.ok && findings.length === 0) return { ok: true, lines: [PREVIEW_TEXTS.complete] };
  return { ok: false, lines: findings.length > 0 ? findings.map(findingLine) : [PREVIEW_TEXTS.stopped] };
}
