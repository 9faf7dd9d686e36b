// A photo upload: a multipart form with the one field `file`, checked against the attachment
// limits before anything is stored.
import { HttpError } from "../../http/reply.js";
import { PHOTO_MAX_BYTES, PHOTO_TYPES } from "../../data/issues/issues.js";

export interface UploadedFile {
  fileName: string;
  mimeType: string;
  bytes: Buffer;
}

const MAX_FILE_NAME_LENGTH = 255;

/** The base name without folders or control characters, or "foto" when nothing is left. */
function safeFileName(name: string): string {
  const base = name.split(/[\\/]/).pop() ?? "";
  const clean = base
    .replace(/\p{Cc}/gu, "")
    .trim()
    .slice(0, MAX_FILE_NAME_LENGTH);
  return clean === "" ? "foto" : clean;
}

export async function uploadedFile(contentType: string | undefined, body: Buffer): Promise<UploadedFile> {
  if (!contentType?.toLowerCase().startsWith("multipart/form-data")) {
    throw new HttpError(400, "Erwartet multipart/form-data mit dem Feld file.", "MULTIPART_REQUIRED");
  }
  let form: FormData;
  try {
    // The platform's own multipart parser.
    form = await new Response(new Uint8Array(body), { headers: { "content-type": contentType } }).formData();
  } catch {
    throw new HttpError(400, "Ungültiges multipart/form-data.", "INVALID_MULTIPART");
  }
  const files = form.getAll("file");
  const file = files[0];
  if (files.length !== 1 || typeof file === "string") throw new HttpError(400, "Genau eine Datei im Feld file erwartet.", "FILE_REQUIRED");
  const mimeType = file.type.toLowerCase();
  if (!PHOTO_TYPES.includes(mimeType)) throw new HttpError(415, "Nur JPEG, PNG oder WebP.", "UNSUPPORTED_MEDIA_TYPE");
  if (file.size <= 0) throw new HttpError(400, "Datei ist leer.", "EMPTY_FILE");
  if (file.size > PHOTO_MAX_BYTES) throw new HttpError(413, "Größer als 5 MB.", "FILE_TOO_LARGE");
  return { fileName: safeFileName(file.name), mimeType, bytes: Buffer.from(await file.arrayBuffer()) };
}
