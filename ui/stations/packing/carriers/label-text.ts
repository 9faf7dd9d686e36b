// Text and bytes of label data: ZPL travels as base64 of its UTF-8 text (the native raw-print
// command expects base64), PDFs and pictures as base64 of their bytes.
import { base64ToBytes, bytesToBase64 } from "../../../core/base64.js";

/** Large labels are converted in slices (see bytesToBase64), so the call stack is never exhausted. */
export function utf8ToBase64(text: string): string {
  return bytesToBase64(new TextEncoder().encode(text));
}

export function base64ToUtf8(base64: string): string {
  return new TextDecoder().decode(base64ToBytes(base64));
}

export function base64ToBlob(base64: string, type = "application/pdf"): Blob {
  return new Blob([base64ToBytes(base64)], { type });
}
