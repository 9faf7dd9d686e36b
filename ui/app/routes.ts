// The station's routes in the order of the warehouse work flow: this order decides the sidebar
// order, the section headings and the tab order. A route appears in the navigation once a station
// area lists a view for it (areas.ts).
import type { RouteInfo } from "../core/shell/route-info.js";
import { packRouteHeading } from "../stations/packing/logic/order-opening.js";

/** Opened when the location names no route, and in place of an unknown one. */
export const DEFAULT_ROUTE = "orders";

export const ROUTES: readonly RouteInfo[] = [
  { id: "pack", section: "Betrieb", title: "Packtisch", subtitle: "Offene Aufträge · packen · Label drucken", icon: "pack", heading: packRouteHeading },
  { id: "picking", section: "Betrieb", title: "Kommissionierung", subtitle: "Wellen bilden · Laufweg abarbeiten", icon: "picking" },
  { id: "orders", section: "Betrieb", title: "Aufträge", subtitle: "Heute versendet · ansehen · Tracking/Label nachschlagen", icon: "orders" },
  { id: "returns-cases", section: "Betrieb", title: "Retouren", subtitle: "Kanal-/RMA-Fälle · empfangen · Zustand + Gewicht prüfen", icon: "returns-cases" },
  { id: "returns", section: "Betrieb", title: "Retourentisch", subtitle: "Paket scannen · Positionen erfassen · Belege · abschließen", icon: "returns" },
  { id: "issues", section: "Betrieb", title: "Probleme", subtitle: "Melden · zuweisen · erledigen", icon: "issues" },
  { id: "inbound", section: "Lager & Bestand", title: "Wareneingang", subtitle: "Lieferung zählen · Lagerplatz vergeben · buchen", icon: "inbound" },
  {
    id: "transfer",
    section: "Lager & Bestand",
    title: "Umlagerung",
    tabLabel: "Mit Scan (Menge/Charge)",
    subtitle: "Quelle scannen · Charge+Menge · Ziel · Grund · buchen",
    icon: "transfer",
  },
  {
    id: "transfer-manual",
    section: "Lager & Bestand",
    title: "Umlagerung",
    tabLabel: "Ohne Scan (Artikel)",
    tabOf: "transfer",
    subtitle: "SKU/Barcode · Bestand · Ziel-Bin suchen · buchen (ohne Scan)",
    icon: "transfer",
  },
  {
    id: "transfer-refill",
    section: "Lager & Bestand",
    title: "Umlagerung",
    tabLabel: "Nachschub",
    tabOf: "transfer",
    subtitle: "Griffplätze auffüllen, bevor sie leer sind",
    icon: "transfer",
  },
  { id: "count", section: "Lager & Bestand", title: "Inventur", subtitle: "Platz prüfen · zählen · Korrektur buchen", icon: "count" },
  { id: "produkt", section: "Lager & Bestand", title: "Produktsuche", subtitle: "Artikel finden · Lagerplatz auflösen", icon: "produkt" },
  {
    id: "loadunits",
    section: "Lager & Bestand",
    title: "Ladeeinheiten",
    tabLabel: "Scannen",
    subtitle: "Ladeeinheit scannen · move/split/merge",
    icon: "loadunits",
  },
  {
    id: "loadunits-list",
    section: "Lager & Bestand",
    title: "Ladeeinheiten",
    tabLabel: "Liste",
    tabOf: "loadunits",
    subtitle: "Alle Ladeeinheiten mit Bestand · Standort · Inhalt",
    icon: "loadunits",
  },
  {
    id: "vermessen",
    section: "Lager & Bestand",
    title: "Vermessen",
    subtitle: "Artikel ohne Maß oder Gewicht · wiegen · messen · speichern",
    icon: "vermessen",
  },
  { id: "printer", section: "Einstellungen", title: "Drucker", subtitle: "Druckprofile je Dokumentrolle", icon: "printer" },
  { id: "scale", section: "Einstellungen", title: "Waage", subtitle: "Postwaage verbinden · Gewicht übernehmen", icon: "scale" },
  { id: "packmittel", section: "Einstellungen", title: "Packmittel", subtitle: "Kartons und Beutel · Versandfähigkeit prüfen", icon: "packmittel" },
];
