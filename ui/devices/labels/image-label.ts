// Image labels (PNG, JPEG) to a one-page PDF of the label profile's size, without loss: decoded by
// the web engine, drawn on a canvas (turned when picture and page differ in orientation), the
// RGB samples zlib-compressed and embedded.
import { base64ToBytes, bytesToBase64 } from "../../core/base64.js";
import { assembleImagePdf, labelSizePt, shouldRotateToPage } from "./label-pdf.js";

export interface ImagePageOptions {
  pageWidthPt?: number;
  pageHeightPt?: number;
}

/** Base64 of the PDF; without a page size the page is 4 × 6 inch. */
export async function imageBase64ToPdfBase64(imageBase64: string, mime: string, { pageWidthPt, pageHeightPt }: ImagePageOptions = {}): Promise<string> {
  const page = pageWidthPt && pageHeightPt && pageWidthPt > 0 && pageHeightPt > 0 ? { wPt: pageWidthPt, hPt: pageHeightPt } : labelSizePt("4x6");
  const picture = await decodePicture(imageBase64, mime);
  const { naturalWidth: width, naturalHeight: height } = picture;
  if (!width || !height) throw new Error("Bild-Label ohne Maße");

  const turn = shouldRotateToPage(width, height, page.wPt, page.hPt);
  const canvas = document.createElement("canvas");
  canvas.width = turn ? height : width;
  canvas.height = turn ? width : height;
  const context = canvas.getContext("2d");
  if (!context) throw new Error("Canvas nicht verfügbar");
  // Labels are opaque: transparent parts of the picture print white.
  context.fillStyle = "#fff";
  context.fillRect(0, 0, canvas.width, canvas.height);
  if (turn) {
    // 90° clockwise: the picture's top edge becomes the canvas's right edge.
    context.translate(canvas.width, 0);
    context.rotate(Math.PI / 2);
  }
  context.drawImage(picture, 0, 0);

  const samples = rgbSamples(context.getImageData(0, 0, canvas.width, canvas.height).data);
  const compressed = await zlibCompress(samples);
  const pdf = assembleImagePdf(page.wPt, page.hPt, canvas.width, canvas.height, compressed ?? samples, { filter: compressed ? "FlateDecode" : null });
  return bytesToBase64(pdf);
}

/** 8-bit red, green and blue per pixel, alpha dropped. */
export function rgbSamples(rgba: Uint8ClampedArray | Uint8Array): Uint8Array<ArrayBuffer> {
  const pixels = Math.floor(rgba.length / 4);
  const rgb = new Uint8Array(pixels * 3);
  for (let pixel = 0, from = 0, to = 0; pixel < pixels; pixel++, from += 4, to += 3) {
    rgb[to] = rgba[from];
    rgb[to + 1] = rgba[from + 1];
    rgb[to + 2] = rgba[from + 2];
  }
  return rgb;
}

/** The bytes in the zlib format (RFC 1950), or null when the engine cannot compress. */
export async function zlibCompress(bytes: Uint8Array<ArrayBuffer>): Promise<Uint8Array<ArrayBuffer> | null> {
  if (typeof CompressionStream !== "function") return null;
  try {
    const compressed = new Blob([bytes]).stream().pipeThrough(new CompressionStream("deflate"));
    return new Uint8Array(await new Response(compressed).arrayBuffer());
  } catch {
    return null;
  }
}

async function decodePicture(imageBase64: string, mime: string): Promise<HTMLImageElement> {
  let url: string | null = null;
  try {
    url = URL.createObjectURL(new Blob([base64ToBytes(imageBase64)], { type: mime }));
    const picture = new Image();
    picture.src = url;
    await picture.decode();
    return picture;
  } catch {
    throw new Error("Bild-Label konnte nicht geladen werden");
  } finally {
    if (url) URL.revokeObjectURL(url);
  }
}
