// The issue board: issues, comments, photos and phone photo sessions.
import type { ApiClient, CallOptions } from "./client.js";
import { apiPath, fileForm, withQuery } from "./helpers.js";

type Body = Record<string, unknown>;

export const issueCalls = {
  issuesBoard(this: ApiClient, opts?: CallOptions) {
    return this.get("/api/tenant/issues", opts);
  },

  issue(this: ApiClient, issueId: string, opts?: CallOptions) {
    return this.get(apiPath`/api/tenant/issues/${issueId}`, opts);
  },

  createIssue(this: ApiClient, body: Body, opts?: CallOptions) {
    return this.post("/api/tenant/issues", body, opts);
  },

  updateIssue(this: ApiClient, issueId: string, body: Body, opts?: CallOptions) {
    return this.patch(apiPath`/api/tenant/issues/${issueId}`, body, opts);
  },

  moveIssue(this: ApiClient, issueId: string, body: Body, opts?: CallOptions) {
    return this.post(apiPath`/api/tenant/issues/${issueId}/move`, body, opts);
  },

  cancelIssue(this: ApiClient, issueId: string, opts?: CallOptions) {
    return this.del(apiPath`/api/tenant/issues/${issueId}`, opts);
  },

  addIssueComment(this: ApiClient, issueId: string, bodyText: string, opts?: CallOptions) {
    return this.post(apiPath`/api/tenant/issues/${issueId}/comments`, { body: bodyText }, opts);
  },

  issueAttachments(this: ApiClient, issueId: string, opts?: CallOptions) {
    return this.get(apiPath`/api/tenant/issues/${issueId}/attachments`, opts);
  },

  uploadIssuePhoto(this: ApiClient, issueId: string, file: Blob, opts?: CallOptions) {
    return this.post(apiPath`/api/tenant/issues/${issueId}/attachments`, fileForm(file), { ...opts, rawBody: true });
  },

  issueAttachmentBlob(this: ApiClient, issueId: string, attachmentId: string, options?: { signal?: AbortSignal }) {
    return this.fetchBlob(apiPath`/api/tenant/issues/${issueId}/attachments/${attachmentId}`, options);
  },

  createIssuePhotoSession(this: ApiClient, issueId: string, opts?: CallOptions) {
    return this.post(apiPath`/api/tenant/issues/${issueId}/photo-sessions`, {}, opts);
  },

  closeIssuePhotoSession(this: ApiClient, issueId: string, sessionId: string, opts?: CallOptions) {
    return this.del(withQuery(apiPath`/api/tenant/issues/${issueId}/photo-sessions`, { sessionId }), opts);
  },
};

export type IssueCalls = typeof issueCalls;
