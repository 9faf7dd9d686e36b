// The texts of label creation at the packing table, in one place: the view, the sequence and
// their tests use these and never a copy.

export const LABEL_TITLE = "Label";
export const SHIPPED_TITLE = "Versendet";
export const BLOCKED_TITLE = "Label blockiert";

export const BUTTON_TEXTS = Object.freeze({
  idle: "⎙ Label erstellen & abschließen",
  checkingDhl: "DHL-Adresse wird geprüft …",
  creating: "Label wird erstellt …",
});

export const LABEL_TEXTS = Object.freeze({
  autoHalted: "Automatischer Abschluss angehalten — Verbindung und Versanddaten prüfen.",
  noLongerPackable: "Auftrag nicht mehr versandbereit — bitte neu öffnen.",
  changedMeanwhile: "Auftrag wurde während des Packens geändert — bitte neu öffnen.",
  alreadyShipped: "Auftrag bereits vollständig versendet — kein zweites Label.",
  cancelled: "Auftrag wurde storniert — kein Label.",
  refunded: "Auftrag wurde erstattet — kein Label.",
  subsetAutomatic: "Dieser Carrier unterstützt die ausgewählte Teilmenge nicht.",
  confirmTitle: "Label erstellen?",
  partialTitle: "Auftrag bereits teilversendet",
  subsetTitle: "Teilmenge nicht möglich",
  bagSentence: " Flachmaße des Beutels sind keine Versandmaße: vor dem Label prüfen, dass der befüllte Beutel höchstens 35,3×25×8 cm und 1 kg hat.",
  checkDims: "Versandmaße prüfen.",
  dhlInvalidDefault: "Adresse konnte nicht validiert werden",
  autoPrintOff: "Label erstellt — Auto-Print ist aus, es wurde nicht gedruckt. Mit „⎙ Erneut drucken“ drucken.",
  ottoReturnTitle: "Otto-Retoure",
  ottoReturnMissing: "Otto: KEIN Retourenlabel im Response — in Quarlon prüfen (shop_type=„otto“? Retouren-Konfiguration?).",
  outcomeUnknown:
    "Keine Antwort auf die Label-Buchung — das Label kann beim Carrier bereits existieren. Nichts neu anlegen: „Label erstellen“ erneut drücken wiederholt dieselbe Buchung, kein zweites Label.",
  pendingAutomatic:
    "Eine frühere Label-Buchung dieses Auftrags ist ungeklärt — Automatik angehalten. Bitte das Label von Hand erstellen: die Buchung wird wiederholt, kein zweites Label.",
  recoveredTitle: "Label gefunden",
  statusFailed: "Label erstellt, aber der Versandstatus konnte nicht am Auftrag gespeichert werden — wird wiederholt, ein Problemfall ist angelegt.",
  expressTitle: "Express — nicht auf den Wagen",
  expressLead: "Dieses Paket wird heute noch abgeholt.",
  expressBody: "Nicht auf den normalen Wagen legen, sondern an den Express-Abholplatz.",
  expressConfirm: "Liegt am Abholplatz · weiter",
});

export function confirmLabelText(orderNumber: string, carrier: string): string {
  return `Versandlabel für Auftrag ${orderNumber} über ${carrier} erstellen? Der Auftrag wird als versendet gemeldet.`;
}

export function partialText(trackingNumber: string | null): string {
  const tracking = trackingNumber ? ` (Tracking ${trackingNumber})` : "";
  return `Dieser Auftrag ist bereits teilversendet${tracking}. Ein weiteres Label erstellt eine ZUSÄTZLICHE Sendung (z. B. Restmenge oder zweites Lager) — nicht dieselbe Ware erneut. Fortfahren?`;
}

export function subsetConfirmText(carrier: string): string {
  return `${carrier} labelt immer die GANZE Bestellung — die Positions-Auswahl wird ignoriert. Trotzdem fortfahren (ganze Order)?`;
}

export function dhlInvalidText(messages: readonly string[]): string {
  const shown = messages.map((message) => message.trim()).filter(Boolean);
  return `DHL: ${shown.length > 0 ? shown.join("; ") : LABEL_TEXTS.dhlInvalidDefault}`;
}

export function labelCreatedText(trackingNumber: string | null): string {
  return `Label erstellt — Tracking ${trackingNumber || "—"}.`;
}

export function ottoReturnText(returnTracking: string): string {
  return `Otto-Retourenlabel erstellt (Tracking ${returnTracking}).`;
}

export function parcelReasonNote(reason: string): string {
  return `Paket statt Kleinpaket — Grund: ${reason}`;
}

export function recoveredText(trackingNumber: string | null): string {
  return `Die Buchung von vorhin hat geklappt: Label am Auftrag gefunden (Tracking ${trackingNumber || "—"}). Kein zweites Label erstellt.`;
}

export const FINISH_BLOCK_TEXTS = Object.freeze({
  title: "Abschluss",
  shipped: "Versendet",
  noTracking: "Tracking —",
  reprint: "⎙ Erneut drucken",
  reprintShipped: "⎙ Versandlabel erneut drucken",
  reprintTitle: "Nachdruck",
  adjust: "⚙ Druck anpassen …",
  deliveryNote: "⎙ Lieferschein",
  deliveryNoteTitle: "Lieferschein",
  next: "▸ Nächsten Auftrag verpacken",
  overview: "▣ Zur Übersicht",
  backToOrders: "▣ Zurück zu Aufträge",
  noStoredLabel: "Kein gespeichertes Versandlabel verfügbar.",
});

export const LABEL_CARD_TEXTS = Object.freeze({
  notYet: "Erst verfügbar, wenn alle Positionen gepackt sind.",
  offline: "⚠ Offline — Label kann erst online erstellt werden. Pack-Fortschritt ist lokal gesichert.",
  autoPrint: "Auch bei manueller Label-Erstellung direkt drucken",
});
