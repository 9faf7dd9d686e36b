// Messages told just before the application reloads would vanish with the page. They are kept in
// page storage, which survives a reload of the same window, and shown once after the start.
import { ERROR_TOAST_TIMEOUT_MS, toast, TOAST_TIMEOUT_MS, type ToastOptions } from "../kit/toast.js";

export const RELOAD_NOTICE_KEY = "qn:notice-after-reload";

export interface ReloadNotice {
  message: string;
  type?: ToastOptions["type"];
  title?: string;
}

function pageStorage(): Storage | null {
  try {
    return typeof sessionStorage === "undefined" ? null : sessionStorage;
  } catch {
    return null; // Access itself throws where page storage is disabled.
  }
}

/** Shows the message now and keeps it (without its short pre-reload time) for the page the coming reload starts. */
export function toastAcrossReload(message: string, options: ToastOptions, storage: Storage | null = pageStorage()): void {
  toast(message, options);
  try {
    const notice: ReloadNotice = { message, type: options.type, title: options.title };
    storage?.setItem(RELOAD_NOTICE_KEY, JSON.stringify([...readNotices(storage), notice]));
  } catch {
    // Storage full or refused: the message was at least shown before the reload.
  }
}

function readNotices(storage: Storage | null): ReloadNotice[] {
  try {
    const parsed: unknown = JSON.parse(storage?.getItem(RELOAD_NOTICE_KEY) ?? "[]");
    return Array.isArray(parsed) ? parsed.filter((notice): notice is ReloadNotice => typeof notice?.message === "string") : [];
  } catch {
    return [];
  }
}

/** At the start: shows what the previous page kept, once. */
export function showNoticesFromBeforeReload(storage: Storage | null = pageStorage()): void {
  const notices = readNotices(storage);
  try {
    storage?.removeItem(RELOAD_NOTICE_KEY);
  } catch {
    return; // Could not be removed, so it would show again at every start: better not at all.
  }
  for (const { message, type, title } of notices) {
    toast(message, { type, title, timeout: type === "error" ? ERROR_TOAST_TIMEOUT_MS : TOAST_TIMEOUT_MS });
  }
}
