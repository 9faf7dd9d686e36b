// What every view that reports a problem shares: the issue's categories and severities, the body
// of a new issue, the id in the create answer, and the photo limits checked before any upload.
import { isRecord } from "../../records.js";

export interface IssueCategory {
  code: string;
  label: string;
  icon: string;
}

export const CATEGORIES: readonly IssueCategory[] = Object.freeze([
  { code: "BESCHAEDIGT", label: "Beschädigt", icon: "💥" },
  { code: "FALSCHES_PRODUKT", label: "Falsches Produkt", icon: "🔀" },
  { code: "FEHLT", label: "Fehlt", icon: "❓" },
  { code: "VERLOREN", label: "Verloren", icon: "🗺️" },
  { code: "VERSPAETET", label: "Verspätet", icon: "🐢" },
  { code: "ADRESSPROBLEM", label: "Adressproblem", icon: "🏠" },
  { code: "RUECKSENDUNG", label: "Rücksendung", icon: "↩️" },
  { code: "SONSTIGES", label: "Sonstiges", icon: "•" },
]);

export type IssueSeverity = "LOW" | "MEDIUM" | "HIGH";

export const SEVERITIES: readonly { code: IssueSeverity; label: string }[] = Object.freeze([
  { code: "LOW", label: "Niedrig" },
  { code: "MEDIUM", label: "Mittel" },
  { code: "HIGH", label: "Hoch" },
]);

export const DEFAULT_SEVERITY: IssueSeverity = "MEDIUM";
export const TITLE_MIN_LENGTH = 3;
export const TITLE_MAX_LENGTH = 200;

/** Body of POST /api/tenant/issues. */
export interface NewIssue {
  orderId: string;
  category: string;
  severity: IssueSeverity;
  title: string;
  description: string;
}

export function isCategoryCode(code: unknown): boolean {
  return CATEGORIES.some((category) => category.code === code);
}

export function isSeverity(code: unknown): code is IssueSeverity {
  return SEVERITIES.some((severity) => severity.code === code);
}

/** The board's dialog checks the lower bound, the server the upper. */
export function isTitleLongEnough(title: string): boolean {
  return title.trim().length >= TITLE_MIN_LENGTH;
}

/** The created issue's id: `data.issue.id`, else `data.id`; null when the answer names none. */
export function createdIssueId(answer: unknown): string | null {
  const data = isRecord(answer) && isRecord(answer.data) ? answer.data : null;
  if (!data) return null;
  const nested = isRecord(data.issue) ? data.issue.id : undefined;
  for (const id of [nested, data.id]) {
    if ((typeof id === "string" && id.trim() !== "") || (typeof id === "number" && Number.isFinite(id))) return String(id).trim();
  }
  return null;
}

export const PHOTO_TYPES: readonly string[] = Object.freeze(["image/jpeg", "image/png", "image/webp"]);
export const PHOTO_MAX_BYTES = 5 * 1024 * 1024;
/** What the file choice offers. */
export const PHOTO_ACCEPT = PHOTO_TYPES.join(",");

/** The two facts of a chosen file that the limits look at. */
export interface PhotoFile {
  name: string;
  type: string;
  size: number;
}

/** A German problem text for a photo the server would refuse, or null. */
export function photoProblem(file: PhotoFile): string | null {
  if (!PHOTO_TYPES.includes(file.type)) return "Nur JPEG, PNG oder WebP.";
  if (!(file.size > 0)) return "Datei ist leer.";
  if (file.size > PHOTO_MAX_BYTES) return "Größer als 5 MB.";
  return null;
}

/** "{file name}: {problem}" for the first photo that breaks the limits, or null when all pass. */
export function firstPhotoProblem(files: readonly PhotoFile[]): string | null {
  for (const file of files) {
    const problem = photoProblem(file);
    if (problem) return `${file.name}: ${problem}`;
  }
  return null;
}

/** The outcome of uploading the chosen photos to a new issue, one after the other. */
export interface PhotoUploadTally {
  attached: number;
  missing: number;
}

/**
 * Uploads the photos in the order chosen; a failed upload is counted and the next one tried. An
 * issue without id gets none, and all count as missing: the issue stays either way.
 */
export async function uploadPhotos<T>(
  issueId: string | null,
  photos: readonly T[],
  upload: (issueId: string, photo: T) => Promise<unknown>,
): Promise<PhotoUploadTally> {
  if (!issueId) return { attached: 0, missing: photos.length };
  let attached = 0;
  for (const photo of photos) {
    try {
      await upload(issueId, photo);
      attached += 1;
    } catch {
      // counted below; the next photo is still tried
    }
  }
  return { attached, missing: photos.length - attached };
}
