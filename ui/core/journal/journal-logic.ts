// The booking journal's rules: movements grouped by document, booking kinds, routes, and who
// may take a booking back.

/** One stock movement as the server's journal lists it. */
export interface JournalEntry {
  movementId?: string | null;
  variantSku?: string | null;
  productTitle?: string | null;
  variantTitle?: string | null;
  movementType?: string | null;
  quantityDelta?: number | null;
  fromBinCode?: string | null;
  toBinCode?: string | null;
  note?: string | null;
  createdAt?: string | null;
  actorUserId?: string | null;
  actorName?: string | null;
  documentId?: string | null;
  documentNumber?: string | null;
  documentType?: string | null;
  documentStatus?: string | null;
  reversalOfDocumentId?: string | null;
  orderNumber?: string | null;
  lotCode?: string | null;
}

export interface JournalLine {
  sku: string;
  title: string;
  /** Signed: "+3", "-2", "0". */
  delta: string;
  route: string;
  lot: string;
}

export interface JournalGroup {
  key: string;
  documentId: string | null;
  documentNumber: string;
  label: string;
  createdAt: string;
  actorUserId: string;
  actorName: string;
  orderNumber: string;
  note: string;
  status: string;
  isReversal: boolean;
  reversalOf: string | null;
  lines: JournalLine[];
  alreadyReversed: boolean;
  reversible: boolean;
}

export const JOURNAL_LIMIT = "100";
export const MAX_GROUPS_SHOWN = 50;
export const MAX_LINES_SHOWN = 6;

export const MOVEMENT_LABELS: Readonly<Record<string, string>> = {
  GOODS_RECEIPT: "Wareneingang",
  GOODS_ISSUE: "Warenausgang",
  TRANSFER: "Umlagerung",
  ADJUSTMENT: "Korrektur",
  STOCKTAKE: "Zählung",
  RETURN_RECEIPT: "Retoure",
  PUTAWAY: "Einlagerung",
};

const REVERSING_ROLES = new Set(["owner", "admin"]);

const text = (value: unknown): string => (value === null || value === undefined ? "" : String(value).trim());

export function movementLabel(entry: Pick<JournalEntry, "documentType" | "movementType">): string {
  const type = (text(entry.documentType) || text(entry.movementType)).toUpperCase();
  if (type === "") return "Buchung";
  return MOVEMENT_LABELS[type] ?? type.replace(/_/g, " ").toLowerCase();
}

export function routeText(entry: Pick<JournalEntry, "fromBinCode" | "toBinCode">): string {
  const from = text(entry.fromBinCode);
  const to = text(entry.toBinCode);
  if (from && to && from !== to) return `${from} → ${to}`;
  return to || from;
}

export function signedDelta(delta: unknown): string {
  const n = Number(delta);
  if (delta === null || delta === undefined || delta === "" || !Number.isFinite(n) || n === 0) return "0";
  return n > 0 ? `+${n}` : String(n);
}

export function mayReverse(role: unknown): boolean {
  return typeof role === "string" && REVERSING_ROLES.has(role.trim().toLowerCase());
}

export function onlyMine(groups: readonly JournalGroup[], userId: string | null | undefined): JournalGroup[] {
  return userId ? groups.filter((group) => group.actorUserId === userId) : [...groups];
}

function isEmptyEntry(entry: unknown): boolean {
  return typeof entry !== "object" || entry === null || Object.keys(entry).length === 0;
}

function lineOf(entry: JournalEntry): JournalLine {
  return {
    sku: text(entry.variantSku),
    title: text(entry.productTitle) || text(entry.variantTitle),
    delta: signedDelta(entry.quantityDelta),
    route: routeText(entry),
    lot: text(entry.lotCode),
  };
}

function headerOf(key: string, entry: JournalEntry): JournalGroup {
  const documentId = text(entry.documentId) || null;
  const reversalOf = text(entry.reversalOfDocumentId) || null;
  return {
    key,
    documentId,
    documentNumber: documentId ? text(entry.documentNumber) : "",
    label: movementLabel(entry),
    createdAt: text(entry.createdAt),
    actorUserId: text(entry.actorUserId),
    actorName: text(entry.actorName),
    orderNumber: text(entry.orderNumber),
    note: text(entry.note),
    status: text(entry.documentStatus),
    isReversal: reversalOf !== null,
    reversalOf,
    lines: [],
    alreadyReversed: false,
    reversible: false,
  };
}

/** Entries (newest first) → one group per document, in the order of each group's first movement. */
export function groupJournal(entries: readonly unknown[] | null | undefined): JournalGroup[] {
  const groups = new Map<string, JournalGroup>();
  for (const raw of entries ?? []) {
    if (isEmptyEntry(raw)) continue;
    const entry = raw as JournalEntry;
    const documentId = text(entry.documentId);
    const key = documentId ? `doc:${documentId}` : `mov:${text(entry.movementId)}`;
    let group = groups.get(key);
    if (!group) groups.set(key, (group = headerOf(key, entry)));
    group.lines.push(lineOf(entry));
  }
  const all = [...groups.values()];
  const reversedIds = new Set(all.flatMap((group) => (group.reversalOf ? [group.reversalOf] : [])));
  for (const group of all) {
    group.alreadyReversed = group.documentId !== null && reversedIds.has(group.documentId);
    group.reversible = group.documentId !== null && group.status.toUpperCase() === "POSTED" && !group.isReversal && !group.alreadyReversed;
  }
  return all;
}

/** "Umlagerung UM-1 — 3 Positionen". */
export function reversalQuestion(group: Pick<JournalGroup, "label" | "documentNumber" | "lines">): string {
  const n = group.lines.length;
  return `${group.label} ${group.documentNumber} — ${n} ${n === 1 ? "Position" : "Positionen"}`;
}

/** The text when nothing is left to show. */
export function emptyJournalText(loaded: number, filtered: boolean): string {
  return filtered && loaded > 0 ? "Keine eigenen Buchungen im Ausschnitt — „Nur meine“ abwählen." : "Noch keine Buchungen.";
}
