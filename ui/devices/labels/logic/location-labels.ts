// ZPL for the labels of storage places and boxes: the kind of label, a QR code of the code (every
// scanner reads it) and the code in large plain text. Printed at 203 dpi (8 dots per mm).

export type LabelKind = "bin" | "pallet" | "box";

export interface LabelKindInfo {
  id: LabelKind;
  title: string;
  /** Placeholder of the code field. */
  hint: string;
}

export const LABEL_KINDS: readonly LabelKindInfo[] = [
  { id: "bin", title: "Regalplatz", hint: "z. B. A-01-03" },
  { id: "pallet", title: "Palettenplatz", hint: "z. B. P-12" },
  { id: "box", title: "Box / Ladeeinheit", hint: "Barcode der Box, z. B. LU000123" },
];

/** A box gets one label per side. */
export const BOX_SIDES = 4;

const MAX_CODE_LENGTH = 40;
/** Codes longer than this get the smaller font. */
const LONG_CODE = 14;
const LABEL_DOTS = {
  "4x6": { w: 812, h: 1218 },
  "100x70": { w: 800, h: 560 },
} as const;

/** Why the code cannot be printed, or "" when it can. */
export function labelCodeProblem(code: unknown): string {
  const trimmed = String(code ?? "").trim();
  if (trimmed === "") return "Bitte den Code angeben.";
  if ([...trimmed].length > MAX_CODE_LENGTH) return "Der Code ist zu lang (höchstens 40 Zeichen).";
  if (/[\^~]/.test(trimmed)) return "Die Zeichen ^ und ~ sind im Code nicht erlaubt.";
  if (/[^\x20-\x7e]/.test(trimmed)) return "Nur Buchstaben, Ziffern und einfache Satzzeichen (keine Umlaute).";
  return "";
}

export interface LocationLabel {
  kind: string;
  /** Checked with `labelCodeProblem` before. */
  code: string;
  /** "4x6" or "100x70" (default); any other size prints as "100x70". */
  size?: string;
  copies?: unknown;
  note?: string;
}

export function locationLabelZpl({ kind, code, size = "100x70", copies = 1, note = "" }: LocationLabel): string {
  const text = code.trim();
  const title = (LABEL_KINDS.find((info) => info.id === kind)?.title ?? LABEL_KINDS[0].title).replace("ä", "ae").replace("/", "-");
  const fourBySix = size === "4x6";
  const { w, h } = fourBySix ? LABEL_DOTS["4x6"] : LABEL_DOTS["100x70"];
  const quantity = `^PQ${labelCopies(copies)}`;
  const cleanNote = note.trim().replace(/[\^~]/g, "");
  const long = text.length > LONG_CODE;
  const head = ["^XA", "^CI28", `^PW${w}`, `^LL${h}`];

  if (kind === "box" && fourBySix) {
    // Every field turned by 90°: read with the label's right edge up.
    const big = long ? 110 : 160;
    return [
      ...head,
      "^FWR",
      `^FO720,60^A0R,48,48^FD${title}^FS`,
      cleanNote ? `^FO720,${h - 320}^A0R,44,44^FD${cleanNote}^FS` : null,
      `^FO420,60^A0R,${big},${big}^FD${text}^FS`,
      `^FO60,60^BQN,2,10^FDMA,${text}^FS`,
      quantity,
      "^XZ",
    ]
      .filter((line) => line !== null)
      .join("\n");
  }

  const big = long ? 60 : 90;
  return [
    ...head,
    `^FO40,30^A0N,40,40^FD${title}^FS`,
    cleanNote ? `^FO${w - 260},30^A0N,40,40^FD${cleanNote}^FS` : null,
    `^FO40,90^BQN,2,${fourBySix ? 10 : 8}^FDMA,${text}^FS`,
    `^FO40,${h - big - 40}^A0N,${big},${big}^FD${text}^FS`,
    quantity,
    "^XZ",
  ]
    .filter((line) => line !== null)
    .join("\n");
}

/** One job of four box labels, "Seite 1/4" to "Seite 4/4", so one can see that every side got one. */
export function boxSideLabelsZpl({ code, size = "4x6" }: { code: string; size?: string }): string {
  return Array.from({ length: BOX_SIDES }, (_, side) => locationLabelZpl({ kind: "box", code, size, copies: 1, note: `Seite ${side + 1}/${BOX_SIDES}` })).join(
    "\n",
  );
}

/** Copies of a location label: the whole part of the number given, 1 when it is not a number or 0, limited to 1…99. */
export function labelCopies(copies: unknown): number {
  const whole = Math.trunc(Number(copies));
  if (!Number.isFinite(whole) || whole === 0) return 1;
  return Math.min(99, Math.max(1, whole));
}
