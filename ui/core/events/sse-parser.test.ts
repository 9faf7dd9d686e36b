import { describe, expect, it } from "vitest";
import { createSseStreamDecoder, parseSseFrame, SseFrameTooLongError, type ParsedFrame } from "./sse-parser.js";

const encode = (text: string) => new TextEncoder().encode(text);

/** Frame texts from a byte stream cut at the given offsets. */
function framesOf(bytes: Uint8Array, cuts: number[]): string[] {
  const decoder = createSseStreamDecoder();
  const frames: string[] = [];
  let start = 0;
  for (const cut of [...cuts, bytes.length]) {
    frames.push(...decoder.push(bytes.subarray(start, cut)));
    start = cut;
  }
  return [...frames, ...decoder.end()];
}

const parsedOf = (frames: string[]) => frames.map(parseSseFrame).filter((frame): frame is ParsedFrame => frame !== null);

// A stream that exercises the whole format: greeting, keep-alive, multi-line data, CRLF, the
// ignored fields, multi-byte characters and a last frame without its closing empty line.
const STREAM = [
  'event: ready\ndata: {"type":"ready","tenantId":"t-1"}\n\n',
  ": keep-alive\n\n",
  'event: order_changed\ndata: {"type":"order_changed",\ndata:  "entityId":"o-ä€😀"}\n\n',
  'id: 7\r\nretry: 5000\r\nevent: pick_task_update\r\ndata: {"type":"pick_task_update",\r\ndata: "entityId":"t-9"}\r\n\r\n',
  'data: {"type":"wms_settings_changed"}',
].join("");

const EXPECTED: ParsedFrame[] = [
  { kind: "ready", payload: { type: "ready", tenantId: "t-1" } },
  { kind: "wms", event: { type: "order_changed", entityId: "o-ä€😀" } },
  { kind: "wms", event: { type: "pick_task_update", entityId: "t-9" } },
  { kind: "wms", event: { type: "wms_settings_changed" } },
];

describe("stream decoder", () => {
  const bytes = encode(STREAM);

  it("delivers the same frames whatever the chunking: in one piece, cut at every byte, one byte per chunk", () => {
    expect(parsedOf(framesOf(bytes, []))).toEqual(EXPECTED);
    for (let cut = 1; cut < bytes.length; cut++) {
      expect(parsedOf(framesOf(bytes, [cut])), `cut at byte ${cut}`).toEqual(EXPECTED);
    }
    const everyByte = Array.from({ length: bytes.length - 1 }, (_, i) => i + 1);
    expect(parsedOf(framesOf(bytes, everyByte))).toEqual(EXPECTED);
  });

  it("hands a frame over only once its empty line has arrived", () => {
    const decoder = createSseStreamDecoder();
    expect(decoder.push(encode('data: {"type":"a"}\n'))).toEqual([]);
    expect(decoder.push(encode('\ndata: {"type":"b"}'))).toEqual(['data: {"type":"a"}']);
    expect(decoder.end()).toEqual(['data: {"type":"b"}']);
  });

  it.each([
    ["CRLF split between chunks", ["data: 1\r", "\n\r", "\n"], ["data: 1"]],
    ["lone CR line ends", ["data: 1\r\rdata: 2\r\r"], ["data: 1", "data: 2"]],
    ["CR at the very end of the stream", ["data: 1\r"], ["data: 1"]],
    ["only blanks and line ends left over", ["data: 1\n\n  \n "], ["data: 1"]],
    ["nothing at all", [], []],
  ])("%s", (_, chunks, frames) => {
    const decoder = createSseStreamDecoder();
    const out = chunks.flatMap((chunk) => decoder.push(encode(chunk)));
    expect([...out, ...decoder.end()]).toEqual(frames);
  });

  it("keeps an incomplete multi-byte character for the next chunk and replaces an invalid one", () => {
    const decoder = createSseStreamDecoder();
    const euro = encode("€");
    expect(decoder.push(new Uint8Array([...encode("data: "), euro[0], euro[1]]))).toEqual([]);
    expect(decoder.push(new Uint8Array([euro[2], 0x0a, 0x0a]))).toEqual(["data: €"]);
    expect(decoder.push(new Uint8Array([...encode("data: "), 0xff, 0x0a, 0x0a]))).toEqual(["data: \ufffd"]);
  });
});

describe("frame parser", () => {
  it.each<[string, string, ParsedFrame | null]>([
    ["greeting, published as ready", 'event: ready\ndata: {"type":"ready"}', { kind: "ready", payload: { type: "ready" } }],
    ["greeting without type", 'event: ready\ndata: {"serverTime":"x"}', { kind: "ready", payload: { serverTime: "x" } }],
    ["greeting with any JSON", "event: ready\ndata: 1", { kind: "ready", payload: 1 }],
    [
      "event named by its type, not by the frame",
      'event: message\ndata: {"type":"order_changed","entityId":"a"}',
      { kind: "wms", event: { type: "order_changed", entityId: "a" } },
    ],
    ["frame without name", 'data: {"type":"x"}', { kind: "wms", event: { type: "x" } }],
    ["empty event name reads as message", 'event:\ndata: {"type":"x"}', { kind: "wms", event: { type: "x" } }],
    ["two data lines joined with a line feed", 'data: {"type":\ndata: "x"}', { kind: "wms", event: { type: "x" } }],
    ["data lines trimmed", 'data:    {"type":"x"}   ', { kind: "wms", event: { type: "x" } }],
    ["comments between fields skipped", ': hi\ndata: {"type":"x"}\n: bye', { kind: "wms", event: { type: "x" } }],
    ["id and retry ignored", 'id: 4\nretry: 10\ndata: {"type":"x"}', { kind: "wms", event: { type: "x" } }],
    ["keep-alive comment only", ": keep-alive", null],
    ["name without data", "event: order_changed", null],
    ["retry only", "retry: 1000", null],
    ["empty frame", "", null],
    ["invalid JSON", 'data: {"type":"x"', null],
    ["JSON split so that it is invalid", 'data: {"type":"x"}\ndata: {"type":"y"}', null],
    ["no type", 'data: {"entityId":"a"}', null],
    ["blank type", 'data: {"type":" "}', null],
    ["type not text", 'data: {"type":5}', null],
    ["JSON that is no object", 'data: ["order_changed"]', null],
    ["null", "data: null", null],
  ])("%s", (_, text, expected) => {
    expect(parseSseFrame(text)).toEqual(expected);
  });
});

describe("frame limit", () => {
  it("takes a frame up to the limit, delivered in many chunks, and refuses one that grows past it", () => {
    const decoder = createSseStreamDecoder(64);
    for (const piece of ["data: ", "x".repeat(50), "\n"]) expect(decoder.push(encode(piece))).toEqual([]);
    expect(decoder.push(encode("\n"))).toEqual([`data: ${"x".repeat(50)}`]);

    decoder.push(encode("data: "));
    expect(() => decoder.push(encode("y".repeat(60)))).toThrow(SseFrameTooLongError);
  });

  it("counts only the unfinished frame: many small frames in one large chunk pass", () => {
    const frame = 'data: {"type":"t"}\n\n';
    expect(createSseStreamDecoder(64).push(encode(frame.repeat(100)))).toHaveLength(100);
  });
});
