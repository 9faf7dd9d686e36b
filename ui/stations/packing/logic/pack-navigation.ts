// Moving through the pack view: the view modes and what they allow, the keyboard, confirming
// before counted progress is thrown away, and what a tenant switch clears.
import { isRecord } from "../../../core/records.js";
import { hasPackProgress, type PackLine } from "./pack-lines.js";

export const ORDER_VIEW_MODE = Object.freeze({ pack: "pack", readonly: "readonly" } as const);
export type OrderViewMode = (typeof ORDER_VIEW_MODE)[keyof typeof ORDER_VIEW_MODE];

export interface OrderViewCapabilities {
  readOnly: boolean;
  mayMutate: boolean;
  mayReprint: boolean;
}

export function orderViewCapabilities(mode: OrderViewMode, hasPrintableLabel: boolean): OrderViewCapabilities {
  const readOnly = mode === ORDER_VIEW_MODE.readonly;
  return { readOnly, mayMutate: !readOnly, mayReprint: hasPrintableLabel };
}

export const PACK_VIEW_TEXTS = Object.freeze({
  scanPlaceholder: "Artikel scannen → zählt sofort (kein Enter) …",
  scanLocked: "Scannen im Archiv gesperrt",
  readOnlyBadge: "Nur lesen",
  readOnlyBanner: "Versendeter Auftrag — Änderungen gesperrt. Nur Versandlabel-Nachdruck ist verfügbar.",
  noLines: "Auftrag hat keine Positionsdaten.",
  openFailed: "Auftrag öffnen",
  backOnline: "Wieder online.",
  noMoreCompartments: "Keine weiteren offenen Fächer nach diesem Auftrag.",
});

export interface KeyContext {
  view: string;
  /** Ctrl, Cmd or Alt held. */
  modifier: boolean;
  dialogOpen: boolean;
  /** Focus in an input, text area, select, button or link. */
  focusInControl: boolean;
  hasLabel: boolean;
  readOnly: boolean;
  /** The label gate passes. */
  canCreateLabel: boolean;
  busy: boolean;
  cartContext: boolean;
}

export type KeyAction = "skip" | "next-compartment" | "next-order" | "label";

/** F2 works from any field (also the weight field); Enter only outside controls. */
export function packKeyAction(key: string, ctx: KeyContext): KeyAction | null {
  if (ctx.view !== "pack" || ctx.modifier || ctx.dialogOpen) return null;
  if (key === "F2") {
    if (ctx.hasLabel) return ctx.cartContext ? "next-compartment" : "next-order";
    return ctx.readOnly ? null : "skip";
  }
  if (key === "Enter" && !ctx.focusInControl && !ctx.hasLabel && !ctx.readOnly && ctx.canCreateLabel && !ctx.busy) return "label";
  return null;
}

export interface Confirmation {
  title: string;
  text: string;
}

const DISCARD_TEXT = "Der lokal gesicherte Pack-Fortschritt dieses Auftrags wird verworfen.";

/** Leaving ("‹ Zurück") or skipping asks first when counted progress would be lost; null when nothing would. */
export function leaveConfirmation(kind: "back" | "skip", lines: readonly PackLine[], hasLabel: boolean): Confirmation | null {
  if (hasLabel || !hasPackProgress(lines)) return null;
  return { title: kind === "back" ? "Packen abbrechen?" : "Auftrag überspringen?", text: DISCARD_TEXT };
}

/** The new skip count of POST /api/orders/pack-skips, or null. */
export function skipCountOf(answer: unknown): number | null {
  const data = isRecord(answer) && isRecord(answer.data) ? answer.data : null;
  return data && typeof data.skipCount === "number" && Number.isFinite(data.skipCount) ? data.skipCount : null;
}

/** Device-store keys of a tenant's packing work, removed before a tenant switch or logout; station profiles stay. */
export const TENANT_PACK_KEYS = Object.freeze(["wms-pack-warehouse", "wms-pack-credential", "wms-pack-credential-order", "wms-pack-session"]);
