// The tenant's issue board as far as the stations use it: creating an issue for an order,
// attaching photos, and reading issues, their attachment lists and the photos themselves.
import { randomUUID } from "node:crypto";
import { attachmentRecord, issueRecord, issuesOf, MAX_PHOTOS_PER_ISSUE, type TenantIssue } from "../../data/issues/issues.js";
import { headerText } from "../../http/headers.js";
import { HttpError, ok, type Reply } from "../../http/reply.js";
import { tenantRoute, type Route, type TenantContext } from "../../http/router.js";
import { orderOf } from "../orders/order-changes.js";
import { uploadedFile } from "./attachment-upload.js";
import { newIssueFields } from "./issue-fields.js";

function issueOf({ state, tenantId, params }: TenantContext): TenantIssue {
  const issue = issuesOf(state.data).find((entry) => entry.id === params.id && entry.tenantId === tenantId);
  if (!issue) throw new HttpError(404, "Issue nicht gefunden.", "ISSUE_NOT_FOUND");
  return issue;
}

function createIssue({ state, tenantId, user, body }: TenantContext): Reply {
  const fields = newIssueFields(body);
  const order = orderOf(state, tenantId, fields.orderId);
  const issue: TenantIssue = {
    id: randomUUID(),
    tenantId,
    ...fields,
    orderId: order.record.id,
    orderNumber: order.record.order_number ?? null,
    status: "OPEN",
    createdAt: new Date(state.settings.now()).toISOString(),
    createdByUserId: user.id,
    attachments: [],
  };
  issuesOf(state.data).push(issue);
  return ok({ issue: issueRecord(issue) }, 201);
}

async function attachPhoto(ctx: TenantContext): Promise<Reply> {
  const issue = issueOf(ctx);
  if (issue.attachments.length >= MAX_PHOTOS_PER_ISSUE) {
    throw new HttpError(409, `Höchstens ${MAX_PHOTOS_PER_ISSUE} Fotos je Issue.`, "TOO_MANY_ATTACHMENTS");
  }
  const file = await uploadedFile(headerText(ctx.headers, "content-type"), ctx.rawBody);
  const attachment = {
    id: randomUUID(),
    fileName: file.fileName,
    mimeType: file.mimeType,
    fileSize: file.bytes.length,
    createdAt: new Date(ctx.state.settings.now()).toISOString(),
    uploadedByUserId: ctx.user.id,
    bytes: file.bytes,
  };
  issue.attachments.push(attachment);
  return ok({ attachment: attachmentRecord(attachment) }, 201);
}

/** The stored bytes under their checked type, shown in place and never sniffed as something else. */
function photoBytes(ctx: TenantContext): Reply {
  const attachment = issueOf(ctx).attachments.find((entry) => entry.id === ctx.params.attachmentId);
  if (!attachment) throw new HttpError(404, "Anhang nicht gefunden.", "ATTACHMENT_NOT_FOUND");
  return {
    status: 200,
    headers: {
      "content-type": attachment.mimeType,
      "content-length": String(attachment.bytes.length),
      "content-disposition": `inline; filename*=UTF-8''${encodeURIComponent(attachment.fileName)}`,
      "x-content-type-options": "nosniff",
      "cache-control": "private, no-store",
    },
    body: attachment.bytes,
  };
}

export const ISSUE_ROUTES: Route[] = [
  // Newest first, as the board shows them.
  tenantRoute("GET", "/api/tenant/issues", ({ state, tenantId }) =>
    ok({
      issues: issuesOf(state.data)
        .filter((issue) => issue.tenantId === tenantId)
        .reverse()
        .map(issueRecord),
    }),
  ),
  tenantRoute("POST", "/api/tenant/issues", createIssue),
  tenantRoute("GET", "/api/tenant/issues/:id", (ctx) => ok({ issue: issueRecord(issueOf(ctx)) })),
  tenantRoute("GET", "/api/tenant/issues/:id/attachments", (ctx) => ok({ attachments: issueOf(ctx).attachments.map(attachmentRecord) })),
  tenantRoute("POST", "/api/tenant/issues/:id/attachments", attachPhoto),
  tenantRoute("GET", "/api/tenant/issues/:id/attachments/:attachmentId", photoBytes),
];
