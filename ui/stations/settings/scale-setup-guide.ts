// "Waage vorbereiten": what to set on the scale itself before the station can read it.
import { h } from "../../core/kit/index.js";
import type { ScaleProtocol } from "../../devices/scale/logic/scale-config.js";

const STEPS: Record<ScaleProtocol, readonly string[]> = {
  "kern-de-legacy": [
    "An der Waage die kontinuierliche RS232-Datenausgabe einschalten.",
    "Übertragungsmodus auf „Pr → AU PC“ stellen.",
    "Waage und Station auf dieselbe Geschwindigkeit stellen – empfohlen: 9600 Baud.",
    "Als Anzeige-Einheit kg oder g wählen.",
    "Dann „Waage finden“ drücken.",
  ],
  "kern-kcp": [
    "An der Waage die Schnittstelle KCP oder MT-SICS einschalten.",
    "Geschwindigkeit, Datenbits, Parität und Stoppbits hier genauso einstellen wie an der Waage.",
    "Das Wiederholkommando als KCP-Kommando eintragen – Standard: SIR.",
    "Dann „⚖ Test wiegen“ drücken.",
  ],
};

const KCP_SEARCH_NOTE = "Die automatische Suche erkennt eine KCP-Waage nur, wenn sie bereits von sich aus sendet.";

export function setupGuide(protocol: ScaleProtocol): HTMLElement {
  return h(
    "section",
    { class: "scale-section scale-guide" },
    h("h3", { class: "scale-section-title" }, "Waage vorbereiten"),
    h(
      "ol",
      { class: "scale-guide-steps" },
      STEPS[protocol].map((step) => h("li", null, step)),
    ),
    protocol === "kern-kcp" ? h("p", { class: "scale-hint" }, KCP_SEARCH_NOTE) : null,
  );
}
