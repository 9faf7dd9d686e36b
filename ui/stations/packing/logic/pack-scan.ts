// What one article scan does to the checklist and what the packer is told. The view resolves the
// code first (variant, and the product only when `needsProductLookup` asks for it), then applies
// the decision; the decision itself never looks anything up.
import { allPacked, packProgress, type PackLine, type ScannedVariant } from "./pack-lines.js";
import { productDisplayTitle } from "./product-title.js";
import { klassifiziereArtikelScan, trefferZeilen, type ScanClass } from "./scan-match.js";

/** The scan kinds a problem report is preset from. */
export type MismatchKind = "over-qty" | "wrong-item";

export interface ScanResolution {
  /** The station variant the code resolved to, or null. */
  variantId: string | null;
  /** The product of that variant, asked only when no line could be packed by the variant. */
  productId?: string | null;
  /** The SKU of the resolved variant (remembered for a component that accepts any variant). */
  sku?: string;
}

export type ScanDecision =
  | { kind: "packen"; lines: PackLine[]; lineIndex: number; toast: string; complete: boolean }
  | { kind: Exclude<ScanClass, "packen">; mismatch: MismatchKind; banner: string; tone: "warning" | "error" };

export const SCAN_TOAST_MS = 1600;
/** A typed code that matches no line is processed after this pause, so it gets feedback too. */
export const SCAN_SETTLE_MS = 350;

export function packedToast(title: string, packed: number, want: number, rest: number): string {
  const tail = rest > 0 ? ` · noch ${rest} offen` : " — alle Positionen gepackt!";
  return `✓ Gepackt: ${title} (${packed}/${want})${tail}`;
}

export const completeBanner = (title: string): string => `✓ Position bereits vollständig: „${title}“ ist komplett gepackt.`;
export const unselectedBanner = (code: string): string => `✗ „${code}“ ist nicht ausgewählt (bereits versendet?) — erst anhaken.`;
export const foreignBanner = (code: string): string => `✗ Falscher Artikel: kein Code „${code}“ in diesem Auftrag.`;

function rememberVariant(line: PackLine, scan: ScanResolution): PackLine {
  if (line._componentProductId === undefined || !scan.variantId) return line;
  const known = line._scannedVariants ?? [];
  if (known.some((entry) => entry.variantId === scan.variantId)) return line;
  const entry: ScannedVariant = { variantId: scan.variantId, sku: scan.sku ?? "" };
  return { ...line, _scannedVariants: [...known, entry] };
}

/** The decision for a scanned code against the current lines. */
export function decideArticleScan(lines: readonly PackLine[], code: string, scan: ScanResolution): ScanDecision {
  const shownCode = code.trim();
  const hits = trefferZeilen(lines, shownCode, scan.variantId, scan.productId ?? null);
  const kind = klassifiziereArtikelScan(hits);
  switch (kind) {
    case "packen": {
      const target = hits.find((line) => line.selected && !line.isSetParent && line.want > 0 && line.packed < line.want) as PackLine;
      const lineIndex = lines.indexOf(target);
      const packedLine = rememberVariant({ ...target, packed: target.packed + 1 }, scan);
      const next = lines.map((line, index) => (index === lineIndex ? packedLine : line));
      const { rest } = packProgress(next);
      const toast = packedToast(productDisplayTitle(packedLine.li), packedLine.packed, packedLine.want, rest);
      return { kind, lines: next, lineIndex, toast, complete: allPacked(next) };
    }
    case "vollstaendig": {
      const titled = hits.find((line) => !line.isSetParent && line.want > 0) ?? hits[0];
      return { kind, mismatch: "over-qty", banner: completeBanner(productDisplayTitle(titled.li)), tone: "warning" };
    }
    case "nicht-gewaehlt":
      return { kind, mismatch: "wrong-item", banner: unselectedBanner(shownCode), tone: "error" };
    case "fremd":
      return { kind, mismatch: "wrong-item", banner: foreignBanner(shownCode), tone: "error" };
  }
}

/** Whether a scan may be processed at all in the view's current state. */
export interface ScanGate {
  view: string;
  readOnly: boolean;
  busy: boolean;
  labelPending: boolean;
  hasLabel: boolean;
}

export function acceptsArticleScan(gate: ScanGate): boolean {
  return gate.view === "pack" && !gate.readOnly && !gate.busy && !gate.labelPending && !gate.hasLabel;
}
