// The views of the station in the order of the warehouse work flow: this order decides the
// sidebar order, the section headings and the tab order.
import type { View } from "./view-contract.js";
import { VIEWS } from "./views.js";

export interface RouteInfo {
  id: string;
  section: string;
  title: string;
  /** Label of the entry in its tab group; the title when absent. */
  tabLabel?: string;
  /** Shown as a further tab of that entry's menu item, with no sidebar item of its own. */
  tabOf?: string;
  subtitle: string;
}

export interface RegistryEntry extends RouteInfo {
  view: View;
}

export type Registry = readonly RegistryEntry[];

export const ROUTES: readonly RouteInfo[] = [
  { id: "pack", section: "Betrieb", title: "Packtisch", subtitle: "Offene Aufträge · packen · Label drucken" },
  { id: "picking", section: "Betrieb", title: "Kommissionierung", subtitle: "Wellen bilden · Laufweg abarbeiten" },
  { id: "orders", section: "Betrieb", title: "Aufträge", subtitle: "Heute versendet · ansehen · Tracking/Label nachschlagen" },
  { id: "returns-cases", section: "Betrieb", title: "Retouren", subtitle: "Kanal-/RMA-Fälle · empfangen · Zustand + Gewicht prüfen" },
  { id: "returns", section: "Betrieb", title: "Retourentisch", subtitle: "Paket scannen · Positionen erfassen · Belege · abschließen" },
  { id: "issues", section: "Betrieb", title: "Probleme", subtitle: "Melden · zuweisen · erledigen" },
  { id: "inbound", section: "Lager & Bestand", title: "Wareneingang", subtitle: "Lieferung zählen · Lagerplatz vergeben · buchen" },
  { id: "transfer", section: "Lager & Bestand", title: "Umlagerung", tabLabel: "Mit Scan (Menge/Charge)", subtitle: "Quelle scannen · Charge+Menge · Ziel · Grund · buchen" },
  { id: "transfer-manual", section: "Lager & Bestand", title: "Umlagerung", tabLabel: "Ohne Scan (Artikel)", tabOf: "transfer", subtitle: "SKU/Barcode · Bestand · Ziel-Bin suchen · buchen (ohne Scan)" },
  { id: "transfer-refill", section: "Lager & Bestand", title: "Umlagerung", tabLabel: "Nachschub", tabOf: "transfer", subtitle: "Griffplätze auffüllen, bevor sie leer sind" },
  { id: "count", section: "Lager & Bestand", title: "Inventur", subtitle: "Platz prüfen · zählen · Korrektur buchen" },
  { id: "produkt", section: "Lager & Bestand", title: "Produktsuche", subtitle: "Artikel finden · Lagerplatz auflösen" },
  { id: "loadunits", section: "Lager & Bestand", title: "Ladeeinheiten", tabLabel: "Scannen", subtitle: "Ladeeinheit scannen · move/split/merge" },
  { id: "loadunits-list", section: "Lager & Bestand", title: "Ladeeinheiten", tabLabel: "Liste", tabOf: "loadunits", subtitle: "Alle Ladeeinheiten mit Bestand · Standort · Inhalt" },
  { id: "vermessen", section: "Lager & Bestand", title: "Vermessen", subtitle: "Artikel ohne Maß oder Gewicht · wiegen · messen · speichern" },
  { id: "printer", section: "Einstellungen", title: "Drucker", subtitle: "Druckprofile je Dokumentrolle" },
  { id: "scale", section: "Einstellungen", title: "Waage", subtitle: "Postwaage verbinden · Gewicht übernehmen" },
  { id: "packmittel", section: "Einstellungen", title: "Packmittel", subtitle: "Kartons und Beutel · Versandfähigkeit prüfen" },
];

/**
 * The routes whose view exists, in route order. A tab whose group root has no view yet keeps a
 * sidebar item of its own, so that it can be reached.
 */
export function buildRegistry(routes: readonly RouteInfo[], views: Readonly<Record<string, View>>): Registry {
  const ready = routes.filter((route) => Object.hasOwn(views, route.id));
  const ids = new Set(ready.map((route) => route.id));
  return ready.map(({ tabOf, ...route }) => ({
    ...route,
    ...(tabOf !== undefined && ids.has(tabOf) ? { tabOf } : {}),
    view: views[route.id],
  }));
}

export const READY: Registry = buildRegistry(ROUTES, VIEWS);
