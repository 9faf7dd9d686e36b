// Issues of the issue board: problems with an order, reported by a station, with their photos.
// They belong to the demo world: a reset (which builds new demo data) starts with none.
import type { DemoData } from "../seed.js";

export const ISSUE_CATEGORIES = ["BESCHAEDIGT", "FALSCHES_PRODUKT", "FEHLT", "VERLOREN", "VERSPAETET", "ADRESSPROBLEM", "RUECKSENDUNG", "SONSTIGES"];
export const ISSUE_SEVERITIES = ["LOW", "MEDIUM", "HIGH"];
export const TITLE_MIN_LENGTH = 3;
export const TITLE_MAX_LENGTH = 200;
export const DESCRIPTION_MAX_LENGTH = 10_000;

/** The limits of issue attachments. */
export const PHOTO_TYPES = ["image/jpeg", "image/png", "image/webp"];
export const PHOTO_MAX_BYTES = 5 * 1024 * 1024;
export const MAX_PHOTOS_PER_ISSUE = 10;

export interface IssueAttachment {
  id: string;
  fileName: string;
  mimeType: string;
  fileSize: number;
  createdAt: string;
  uploadedByUserId: string;
  /** Kept to be served back; never part of a JSON answer. */
  bytes: Buffer;
}

export interface TenantIssue {
  id: string;
  tenantId: string;
  orderId: string;
  orderNumber: string | null;
  category: string;
  severity: string;
  title: string;
  description: string;
  status: "OPEN";
  createdAt: string;
  createdByUserId: string;
  attachments: IssueAttachment[];
}

const BOOKS = new WeakMap<DemoData, TenantIssue[]>();

/** Every tenant's issues of this demo world, oldest first. */
export function issuesOf(data: DemoData): TenantIssue[] {
  let issues = BOOKS.get(data);
  if (!issues) BOOKS.set(data, (issues = []));
  return issues;
}

/** What the API shows of an attachment: everything but its bytes. */
export function attachmentRecord({ bytes: _bytes, ...record }: IssueAttachment): Omit<IssueAttachment, "bytes"> {
  return record;
}

export function issueRecord({ attachments, ...issue }: TenantIssue) {
  return { ...issue, attachmentCount: attachments.length };
}
