// The body of a new issue, checked as the issue board's server does.
import { HttpError } from "../../http/reply.js";
import { DESCRIPTION_MAX_LENGTH, ISSUE_CATEGORIES, ISSUE_SEVERITIES, TITLE_MAX_LENGTH, TITLE_MIN_LENGTH } from "../../data/issues/issues.js";

export interface NewIssueFields {
  orderId: string;
  category: string;
  severity: string;
  title: string;
  description: string;
}

const invalid = (message: string) => new HttpError(400, message, "VALIDATION_ERROR");

export function newIssueFields(body: unknown): NewIssueFields {
  if (typeof body !== "object" || body === null || Array.isArray(body)) throw invalid("Ein Issue braucht einen JSON-Body.");
  const { orderId, category, severity, title, description } = body as Record<string, unknown>;
  if (typeof orderId !== "string" || orderId.trim() === "") throw invalid("orderId fehlt.");
  if (typeof category !== "string" || !ISSUE_CATEGORIES.includes(category)) throw invalid("Unbekannte oder fehlende Kategorie (category).");
  if (typeof severity !== "string" || !ISSUE_SEVERITIES.includes(severity)) throw invalid("Unbekannter oder fehlender Schweregrad (severity).");
  const trimmedTitle = typeof title === "string" ? title.trim() : "";
  if (trimmedTitle.length < TITLE_MIN_LENGTH || trimmedTitle.length > TITLE_MAX_LENGTH) {
    throw invalid(`Titel muss ${TITLE_MIN_LENGTH} bis ${TITLE_MAX_LENGTH} Zeichen haben.`);
  }
  if (description !== undefined && description !== null && typeof description !== "string") throw invalid("description muss Text sein.");
  const text = typeof description === "string" ? description.trim() : "";
  if (text.length > DESCRIPTION_MAX_LENGTH) throw invalid(`Beschreibung ist zu lang (höchstens ${DESCRIPTION_MAX_LENGTH} Zeichen).`);
  return { orderId: orderId.trim(), category, severity, title: trimmedTitle, description: text };
}
