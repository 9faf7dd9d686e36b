// Pure rules of the update service: when an offer counts, how notes, sizes and download
// progress are shown, and when the periodic check tells the user again.

/** The updater's answer to a check; `rid` is the handle of the pending update, valid for this check only. */
export interface UpdateOffer {
  rid?: number;
  version?: string;
  currentVersion?: string;
  date?: string;
  body?: string;
  available?: boolean;
}

export interface UpdateSummary {
  version: string;
  currentVersion: string;
  date: string;
  notes: string;
}

export interface DownloadProgress {
  downloaded: number;
  total: number | null;
  pct: number | null;
}

/** A download progress event as the updater streams it. */
export interface UpdateEvent {
  event: "Started" | "Progress" | "Finished";
  data?: { contentLength?: number; chunkLength?: number };
}

/** Amounts seen so far during one download; `total` 0 while unknown. */
export interface DownloadState {
  downloaded: number;
  total: number;
}

export const NOTES_MAX = 600;
const BYTE_UNITS = ["B", "KB", "MB", "GB"] as const;

export function shouldOfferUpdate(offer: UpdateOffer | null | undefined): offer is UpdateOffer & { version: string } {
  return Boolean(offer) && offer!.available !== false && typeof offer!.version === "string" && offer!.version !== "";
}

export function formatNotes(text: string | null | undefined, max = NOTES_MAX): string {
  const notes = String(text ?? "")
    .replace(/\r\n/g, "\n")
    .trim();
  if (notes.length <= max) return notes;
  return `${notes.slice(0, max - 1).trimEnd()}…`;
}

export function formatBytes(n: unknown): string {
  let value = Number(n);
  if (typeof n !== "number" || !Number.isFinite(value) || value <= 0) return "0 B";
  let unit = 0;
  while (value >= 1024 && unit < BYTE_UNITS.length - 1) {
    value /= 1024;
    unit++;
  }
  // Number() drops a trailing ".0": 2048 bytes read "2 KB", not "2.0 KB".
  const shown = unit === 0 ? Math.round(value) : Number(value.toFixed(1));
  return `${shown} ${BYTE_UNITS[unit]}`;
}

const amount = (value: unknown): number => (typeof value === "number" && Number.isFinite(value) ? value : 0);

export function downloadProgress(downloaded: unknown, total: unknown): DownloadProgress {
  const done = Math.max(0, amount(downloaded));
  const known = amount(total) > 0 ? amount(total) : null;
  return { downloaded: done, total: known, pct: known === null ? null : Math.min(100, Math.round((done / known) * 100)) };
}

export function isNewerOffer(version: string | null | undefined, lastNotified: string | null | undefined): boolean {
  return typeof version === "string" && version !== "" && version !== lastNotified;
}

export function updateSummary(offer: UpdateOffer): UpdateSummary {
  const text = (value: unknown) => (value === null || value === undefined ? "" : String(value));
  return { version: text(offer.version), currentVersion: text(offer.currentVersion), date: text(offer.date), notes: formatNotes(offer.body) };
}

/** "Version 1.2.0 ist verfügbar (installiert: 1.1.0)." — or with a full stop alone. */
export function offerText({ version, currentVersion }: UpdateSummary): string {
  return `Version ${version} ist verfügbar${currentVersion ? ` (installiert: ${currentVersion}).` : "."}`;
}

export function applyUpdateEvent(state: DownloadState, { event, data }: UpdateEvent): DownloadState {
  switch (event) {
    case "Started":
      return { ...state, total: amount(data?.contentLength) };
    case "Progress":
      return { ...state, downloaded: state.downloaded + amount(data?.chunkLength) };
    case "Finished":
      return state.total > 0 ? { ...state, downloaded: state.total } : state;
    default:
      return state;
  }
}

export const DOWNLOADING = "Wird heruntergeladen …";

/** The bar (percent) and label for a download state; without a known total the bar is full. */
export function progressDisplay(state: DownloadState): { pct: number; label: string } {
  const progress = downloadProgress(state.downloaded, state.total);
  if (progress.pct === null) return { pct: 100, label: `${DOWNLOADING} ${formatBytes(progress.downloaded)}` };
  return {
    pct: progress.pct,
    label: `${DOWNLOADING} ${progress.pct}% (${formatBytes(progress.downloaded)} / ${formatBytes(progress.total)})`,
  };
}
