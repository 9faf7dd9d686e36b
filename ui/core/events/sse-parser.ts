// The server-sent-events text format as the station reads it. The web engine's own event-source
// facility cannot send an Authorization header, so the stream is parsed here: bytes to frames
// (UTF-8, frames end with an empty line), then each frame to a published value.
import { isRecord } from "../records.js";
import type { WmsEvent } from "./event-types.js";

export type ParsedFrame = { kind: "ready"; payload: unknown } | { kind: "wms"; event: WmsEvent };

export interface SseStreamDecoder {
  /** The frames completed by this chunk, in order; throws SseFrameTooLongError for an overlong frame. */
  push(bytes: Uint8Array): string[];
  /** At the end of the stream: the complete frames still buffered, then a non-empty rest as the last frame. */
  end(): string[];
}

const FRAME_END = "\n\n";

/**
 * The longest frame waited for. The server's frames are small JSON events; a line that never ends
 * (a broken proxy, a hostile peer) would otherwise grow the page without bound.
 */
export const MAX_FRAME_CHARS = 1024 * 1024;

export class SseFrameTooLongError extends Error {
  constructor() {
    super(`Event-stream frame longer than ${MAX_FRAME_CHARS} characters`);
    this.name = "SseFrameTooLongError";
  }
}

/**
 * Splits a byte stream into frame texts. Incomplete UTF-8 sequences wait for the next chunk.
 * CRLF and lone CR are read as line feeds; a CR at the end of a chunk waits too, because it
 * may be the first half of a CRLF split across chunks. Each chunk is searched only where it
 * can complete a frame; an unfinished frame above `maxFrameChars` throws SseFrameTooLongError.
 */
export function createSseStreamDecoder(maxFrameChars = MAX_FRAME_CHARS): SseStreamDecoder {
  const utf8 = new TextDecoder("utf-8");
  let buffer = "";
  let searchFrom = 0; // everything before this was searched already and holds no frame end
  let heldCarriageReturn = false;

  function append(text: string, final: boolean): void {
    let raw = (heldCarriageReturn ? "\r" : "") + text;
    heldCarriageReturn = !final && raw.endsWith("\r");
    if (heldCarriageReturn) raw = raw.slice(0, -1);
    buffer += raw.replace(/\r\n?/g, "\n");
  }

  function completeFrames(): string[] {
    const frames: string[] = [];
    let start = 0;
    for (let end = buffer.indexOf(FRAME_END, searchFrom); end >= 0; end = buffer.indexOf(FRAME_END, start)) {
      frames.push(buffer.slice(start, end));
      start = end + FRAME_END.length;
    }
    buffer = buffer.slice(start);
    // A frame end may begin with the last line feed of this chunk.
    searchFrom = Math.max(0, buffer.length - (FRAME_END.length - 1));
    if (buffer.length > maxFrameChars) throw new SseFrameTooLongError();
    return frames;
  }

  return {
    push(bytes) {
      append(utf8.decode(bytes, { stream: true }), false);
      return completeFrames();
    },
    end() {
      append(utf8.decode(), true);
      const frames = completeFrames();
      const rest = buffer.trim();
      buffer = "";
      searchFrom = 0;
      if (rest !== "") frames.push(rest);
      return frames;
    },
  };
}

/**
 * One frame: comment lines (":") are skipped, "event:" names it (default "message"), "data:"
 * lines are trimmed and joined with line feeds; other fields (id, retry) are ignored. A frame
 * without data or with data that is not JSON is dropped. "ready" is the server's greeting; any
 * other frame is a WMS event whose object has a `type` (the frame's own name does not matter).
 */
export function parseSseFrame(text: string): ParsedFrame | null {
  let name = "message";
  const data: string[] = [];
  for (const line of text.split("\n")) {
    if (line.startsWith(":")) continue;
    if (line.startsWith("event:")) name = line.slice("event:".length).trim() || "message";
    else if (line.startsWith("data:")) data.push(line.slice("data:".length).trim());
  }
  if (data.length === 0) return null;

  let payload: unknown;
  try {
    payload = JSON.parse(data.join("\n"));
  } catch {
    return null;
  }
  if (name === "ready") return { kind: "ready", payload };
  if (!isRecord(payload) || typeof payload.type !== "string" || payload.type.trim() === "") return null;
  return { kind: "wms", event: payload as WmsEvent };
}
