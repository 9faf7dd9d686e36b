import { germanFailureText } from "../net/logic/system-error.js";
import { h } from "./dom.js";

export type ToastType = "ok" | "warn" | "error";

export interface ToastOptions {
  type?: ToastType;
  title?: string;
  /** Time on screen in ms before the fade starts. */
  timeout?: number;
}

export const TOAST_TIMEOUT_MS = 3800;
export const ERROR_TOAST_TIMEOUT_MS = 5500;
const FADE_MS = 250;

/** Shows a toast in the toast area; returns its element. */
export function toast(message: string, { type = "ok", title, timeout = TOAST_TIMEOUT_MS }: ToastOptions = {}): HTMLElement {
  const element = h(
    "div",
    { class: ["toast", `toast-${type}`], role: type === "error" ? "alert" : "status" },
    title ? h("div", { class: "toast-title" }, title) : null,
    h("div", { class: "toast-message" }, message),
  );
  toastArea().appendChild(element);
  setTimeout(() => {
    element.classList.add("toast-leaving");
    setTimeout(() => element.remove(), FADE_MS);
  }, timeout);
  return element;
}

/** Shows a failure as "{message} ({code})" under the action's title. */
export function errorToast(error: unknown, title = "Fehler"): HTMLElement {
  return toast(errorToastText(error), { type: "error", title, timeout: ERROR_TOAST_TIMEOUT_MS });
}

/**
 * "{message} ({code})", or "{message}" without a code; the error's own text when it has no message.
 * A technical failure in English (a host command's libcurl text) is shown in German and logged as it was.
 */
export function errorToastText(error: unknown): string {
  const fields = typeof error === "object" && error !== null ? (error as { message?: unknown; code?: unknown }) : {};
  const raw = typeof fields.message === "string" && fields.message.trim() !== "" ? fields.message : ownText(error);
  const message = germanFailureText(raw);
  if (message !== raw) console.warn("failure shown in German:", raw);
  const code = fields.code;
  const hasCode = (typeof code === "string" && code.trim() !== "" && code !== NETWORK_CODE) || typeof code === "number";
  return hasCode ? `${message} (${code})` : message;
}

/** Network failures already say so in their text; the code adds nothing for staff. */
const NETWORK_CODE = "NETWORK";

function ownText(error: unknown): string {
  const text = error === null || error === undefined ? "" : String(error);
  return text && text !== "[object Object]" ? text : "Unbekannter Fehler.";
}

function toastArea(): HTMLElement {
  const existing = document.getElementById("toast-area");
  if (existing) return existing;
  const area = h("div", { id: "toast-area", class: "toast-area", "aria-live": "polite" });
  document.body.appendChild(area);
  return area;
}
