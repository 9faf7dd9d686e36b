// The label print profile at a glance beside the carrier fields (desktop host only: in the
// browser nothing prints directly). Profiles are edited only in the printer settings.
import { h } from "../../../core/kit/index.js";
import type { PrintProfile } from "../../../devices/printing/logic/print-profiles.js";
import { getStationProfile } from "../../../devices/printing/print-profile-store.js";
import { isDesktopHost } from "../../../devices/printing/print.js";

/** "{format} · {size} · {copies}×" plus " · Auto-Print". */
function profileLine(profile: PrintProfile): string {
  return `${profile.format.toUpperCase()} · ${profile.size} · ${profile.copies}×${profile.autoprint ? " · Auto-Print" : ""}`;
}

export function labelProfileSummary(insideHost: boolean = isDesktopHost(), profile: () => PrintProfile = () => getStationProfile("label")): HTMLElement | null {
  if (!insideHost) return null;
  const current = profile();
  return h(
    "div",
    { class: "label-profile-summary" },
    h(
      "div",
      { class: "label-profile-head" },
      h("span", { class: "label-profile-title" }, "Versandlabel-Profil:"),
      " ",
      h("strong", null, current.printer || "OS-Druckdialog (kein Direkt-Druck)"),
    ),
    h("div", { class: "label-profile-line" }, profileLine(current)),
    h("div", { class: "label-profile-hint" }, "Drucker, Format, Kopien & Retoure/Lieferschein konfigurierst du unter „Drucker“ (links im Menü)."),
  );
}
