// Files one intended issue exactly once and then attaches its photos. The idempotency key is made
// once per intended report and kept until its outcome is known: a lost answer keeps key and body,
// so pressing the button again repeats exactly that request and the server answers it instead of
// opening a second issue; an answered refusal frees the key, since nothing was created.
import type { CallOptions } from "../api/client.js";
import { uuid } from "../uuid.js";
import { answerWasLost } from "./logic/filing-outcome.js";
import { createdIssueId, uploadPhotos, type NewIssue, type PhotoUploadTally } from "./logic/issue-report.js";

/** The two server calls of a report; the API client provides them. */
export interface IssueFilingCalls {
  createIssue(body: Record<string, unknown>, opts?: CallOptions): Promise<unknown>;
  uploadIssuePhoto(issueId: string, file: Blob, opts?: CallOptions): Promise<unknown>;
}

export interface IssueFiling {
  /** The issue of an attempt whose answer was lost: the next `file` sends exactly this one. */
  readonly pendingIssue: NewIssue | null;
  /**
   * Creates the issue, then uploads the photos one after another (failed uploads counted, never
   * undoing the issue). A call while one runs joins it instead of sending again. A failed create
   * rejects with its error.
   */
  file(issue: NewIssue, photos: readonly Blob[], signal?: AbortSignal): Promise<PhotoUploadTally>;
}

export function createIssueFiling(calls: IssueFilingCalls): IssueFiling {
  let key = uuid();
  let pending: NewIssue | null = null;
  let running: Promise<PhotoUploadTally> | null = null;

  async function create(issue: NewIssue, signal: AbortSignal | undefined): Promise<unknown> {
    const body = pending ?? issue;
    try {
      const answer = await calls.createIssue({ ...body }, { idempotencyKey: key, signal });
      pending = null;
      key = uuid();
      return answer;
    } catch (error) {
      if (answerWasLost(error)) {
        pending = body;
      } else {
        pending = null;
        key = uuid();
      }
      throw error;
    }
  }

  async function run(issue: NewIssue, photos: readonly Blob[], signal: AbortSignal | undefined): Promise<PhotoUploadTally> {
    const issueId = createdIssueId(await create(issue, signal));
    return uploadPhotos(issueId, photos, (id, photo) => calls.uploadIssuePhoto(id, photo, { signal }));
  }

  return {
    get pendingIssue() {
      return pending;
    },
    file(issue, photos, signal) {
      running ??= run(issue, photos, signal).finally(() => (running = null));
      return running;
    },
  };
}
