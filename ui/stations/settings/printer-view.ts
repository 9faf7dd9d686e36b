// The printer settings view "Drucker": print profiles per document role, edited per station, with
// test pages, and the card for reprinting location labels. Outside the desktop host the profiles
// can still be prepared, but no printer can be chosen.
import { clear, errorToast, h, loading } from "../../core/kit/index.js";
import { createLifetime, type Release } from "../../core/kit/lifetime.js";
import type { View } from "../../core/shell/view-contract.js";
import { isDesktopHost, requestPrinters } from "../../devices/printing/print.js";
import { PRINT_ROLES } from "../../devices/printing/logic/print-profiles.js";
import type { PrinterInfo } from "../../devices/printing/logic/print-settings.js";
import { profileCard } from "./profile-card.js";
import { reprintCard } from "./reprint-card.js";

const BROWSER_MODE_NOTICE = [
  "⚠ Browser-Modus: Es können keine System-Drucker gewählt werden (kein Direkt-Druck). ",
  "In der Desktop-App stehen hier die installierten Drucker zur Auswahl. ",
  "Profile lassen sich trotzdem vorbereiten (Format/Größe/Kopien).",
];
const NO_PRINTERS_NOTICE = ["⚠ Kein System-Drucker gefunden. Bitte einen Drucker am Betriebssystem einrichten — ", "danach diese Seite erneut öffnen."];
const LOAD_FAILED_NOTICE = ["Drucker konnten nicht geladen werden."];

export const printerView: View = { mount: mountPrinterView };

export function mountPrinterView(root: HTMLElement): Release {
  const life = createLifetime();
  const insideHost = isDesktopHost();
  const banner = h("div", { class: "printer-banner", role: "status", hidden: true });
  const cards = h("div", { class: "profile-cards" });

  const showNotice = (pieces: readonly string[]) => {
    clear(banner).append(...pieces.map((piece) => h("span", null, piece)));
    banner.hidden = false;
  };
  const drawCards = (printers: readonly PrinterInfo[]) => {
    clear(cards).append(...PRINT_ROLES.map((role) => profileCard(role, printers, insideHost)));
  };

  clear(root).append(
    h(
      "div",
      { class: "printer-view" },
      h(
        "p",
        { class: "printer-card printer-note" },
        "Druckprofile gelten ",
        h("b", null, "pro Station"),
        " und liegen lokal auf diesem Rechner. ",
        "Wer an einem anderen Packtisch arbeitet, erbt automatisch dessen Profil. Ein Drucker kann mehrere Rollen übernehmen.",
      ),
      banner,
      reprintCard(life),
      cards,
    ),
  );

  if (!insideHost) {
    showNotice(BROWSER_MODE_NOTICE);
    drawCards([]);
  } else {
    cards.append(loading("Drucker laden …"));
    requestPrinters().then(
      life.ifAlive((printers: PrinterInfo[]) => {
        if (printers.length === 0) showNotice(NO_PRINTERS_NOTICE);
        drawCards(printers);
      }),
      life.ifAlive((error: unknown) => {
        showNotice(LOAD_FAILED_NOTICE);
        errorToast(error, "Drucker");
        drawCards([]);
      }),
    );
  }

  return life.release;
}
