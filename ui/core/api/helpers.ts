// Small pieces shared by the API wrappers: paths, query strings, client-side preconditions.
import { ApiError } from "./error.js";
import type { Query } from "./types.js";

/** Template tag for API paths: every inserted value is percent-encoded as one path segment. */
export function apiPath(parts: TemplateStringsArray, ...values: Array<string | number>): string {
  return parts.reduce((path, part, i) => path + encodeURIComponent(String(values[i - 1])) + part);
}

/** Appends the query in its key order (form encoding); undefined and null values are left out. */
export function withQuery(path: string, query: Query = {}): string {
  const params = new URLSearchParams();
  for (const [name, value] of Object.entries(query)) {
    if (value !== undefined && value !== null) params.append(name, String(value));
  }
  const text = params.toString();
  if (text === "") return path;
  return `${path}${path.includes("?") ? "&" : "?"}${text}`;
}

/** Refuses before sending when a call needs the station's warehouse and has none. */
export function requireWarehouseId(warehouseId: string | null | undefined, message: string): string {
  const id = (warehouseId ?? "").trim();
  if (id === "") throw new ApiError(message, 0, "WAREHOUSE_REQUIRED");
  return id;
}

/** A multipart form with the file in the field `file`. */
export function fileForm(file: Blob): FormData {
  const form = new FormData();
  form.append("file", file);
  return form;
}

/** A finite number, or undefined so the field is left out of the body. */
export function finiteOrOmitted(value: number | null | undefined): number | undefined {
  return typeof value === "number" && Number.isFinite(value) ? value : undefined;
}
