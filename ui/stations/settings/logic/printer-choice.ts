// What the printer settings show for one profile's printer: its status and the entries to choose
// from. A stored printer that is no longer listed is kept and shown as missing, never dropped.
import type { PrinterInfo } from "../../../devices/printing/logic/print-settings.js";

export type ProfileStatus = "OS-Dialog" | "nicht gefunden" | "bereit";

export interface PrinterEntry {
  /** The profile's `printer` value; "" = no fixed printer. */
  value: string;
  /** Text of the entry in the list. */
  label: string;
  /** Heading and subline of the entry as a tile. */
  tileLabel: string;
  tileHint: string;
}

export function profileStatus(printer: string, printers: readonly PrinterInfo[]): ProfileStatus {
  if (!printer) return "OS-Dialog";
  return printers.some((candidate) => candidate.name === printer) ? "bereit" : "nicht gefunden";
}

/** No printer first, then every listed printer, then the stored one when it is missing. */
export function printerEntries(printers: readonly PrinterInfo[], stored: string): PrinterEntry[] {
  const entries: PrinterEntry[] = [
    { value: "", label: "— Kein Drucker (OS-Dialog / dynamisch) —", tileLabel: "Kein fester Drucker", tileHint: "OS-Dialog beim Drucken" },
    ...printers.map((printer) => ({
      value: printer.name,
      label: printer.is_default ? `${printer.name} (Standard)` : printer.name,
      tileLabel: printer.name,
      tileHint: printer.is_default ? "Standarddrucker" : "System-Drucker",
    })),
  ];
  if (profileStatus(stored, printers) === "nicht gefunden") {
    entries.push({ value: stored, label: `${stored} (nicht gefunden)`, tileLabel: stored, tileHint: "nicht gefunden" });
  }
  return entries;
}
