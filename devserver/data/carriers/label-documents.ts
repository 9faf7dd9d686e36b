// The label documents of the simulated carriers, real files so that the station's printing and
// rendering paths get real input: PDF labels (GLS, Jumingo, DHL as PDF, return labels), PNG labels
// (Pakajo) and DHL's ZPL in DHL's own geometry (824 dots wide, frame line at x = 0).
import type { Address } from "../orders/orders.js";
import { makePdf } from "../documents/pdf.js";
import { makePng } from "../documents/png.js";

export interface LabelFacts {
  carrier: string;
  trackingNumber: string;
  product: string;
  orderNumber: string;
  recipient: Address;
  sender: string;
  weightKg: number | null;
}

function recipientLines(address: Address): string[] {
  const name = address.name ?? [address.first_name, address.last_name].filter(Boolean).join(" ");
  return [
    name,
    address.company,
    address.address1,
    address.address2,
    `${address.zip ?? address.postal_code ?? ""} ${address.city ?? ""}`.trim(),
    address.country_code ?? address.countryCode ?? address.country,
  ].filter((line): line is string => typeof line === "string" && line.trim() !== "");
}

function labelLines(facts: LabelFacts, title: string): string[] {
  return [
    title,
    `Produkt: ${facts.product}`,
    `Sendungsnummer: ${facts.trackingNumber}`,
    `Absender: ${facts.sender}`,
    "Empfänger:",
    ...recipientLines(facts.recipient),
    `Auftrag: ${facts.orderNumber}`,
    ...(facts.weightKg === null ? [] : [`Gewicht: ${facts.weightKg.toFixed(3)} kg`]),
  ];
}

/** A 103 × 150 mm PDF label, base64. */
export function pdfLabel(facts: LabelFacts): string {
  return makePdf({ widthMm: 103, heightMm: 150, lines: labelLines(facts, facts.carrier.toUpperCase()), fontSize: 11 }).toString("base64");
}

/** A return label (PDF), base64. */
export function returnPdfLabel(facts: LabelFacts): string {
  return makePdf({ widthMm: 103, heightMm: 150, lines: labelLines(facts, `${facts.carrier.toUpperCase()} Retoure`), fontSize: 11 }).toString("base64");
}

/** A 4 × 6 inch picture at about 100 dpi: a frame and bars drawn from the tracking number, base64 PNG. */
export function pngLabel(facts: LabelFacts): string {
  const width = 400;
  const height = 600;
  const digits = [...facts.trackingNumber].map((char) => char.charCodeAt(0));
  const barAt = (x: number) => digits[Math.floor((x - 40) / 10) % digits.length] % 3 !== 0;
  const shade = (x: number, y: number) => {
    if (x < 4 || y < 4 || x >= width - 4 || y >= height - 4) return 0;
    if (y >= 420 && y < 540 && x >= 40 && x < width - 40) return barAt(x) ? 0 : 255;
    return 255;
  };
  return makePng(width, height, shade).toString("base64");
}

/** ZPL field data: "^" and "~" would start commands. */
const zplText = (text: string) => text.replace(/[\^~]/g, " ");

/** DHL's ZPL as DHL sends it: UTF-8 (^CI28), 824 dots wide, a frame from x = 0, base64 of the text. */
export function dhlZplLabel(facts: LabelFacts): string {
  const lines = labelLines(facts, "DHL");
  const fields = lines.map((line, i) => `^FO40,${40 + i * 40}^A0N,30,30^FD${zplText(line)}^FS`).join("\n");
  const zpl = [
    "^XA",
    "^CI28",
    "^PW824",
    "^LH0,0",
    "^FO0,0^GB824,1200,4^FS",
    fields,
    `^FO63,900^BY3^BCN,180,Y,N,N^FD${zplText(facts.trackingNumber)}^FS`,
    `^FO560,1140^A0N,24,24^FD${facts.weightKg === null ? "" : `${facts.weightKg.toFixed(2)} kg`}^FS`,
    "^XZ",
    "",
  ].join("\n");
  return Buffer.from(zpl, "utf8").toString("base64");
}
