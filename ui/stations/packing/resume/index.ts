// The running pack job kept on this device: saved as it changes, offered on the start view after
// a reload or a crash, and resumed without ever leading to a second label.
import "./cart-saving.js";

export { PACK_SESSION_KEY, saveSession, loadSession, clearSession, type PackSessionState } from "./session-store.js";
export { restoreSession, type RestoreOutcome } from "./restore.js";
export { resumeCard } from "./resume-card.js";
export { savePackJob, leaveOrderJob, resumingJob, resumeOrderJob, RESUME_PARAM } from "./pack-job.js";
