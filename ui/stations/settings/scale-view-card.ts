// The configuration card of the scale settings view: which scale, how it is connected, and what
// counts as a valid weight.
import { choiceTiles, controlProblem, dateField, h, icon, markControl } from "../../core/kit/index.js";
import { calibrationStatus, type CalibrationLevel } from "../../devices/scale/logic/scale-calibration.js";
import {
  BAUD_RATES,
  DATA_BITS,
  isScaleSetUp,
  PARITIES,
  PROTOCOLS,
  STOP_BITS,
  UNITS,
  type ScaleConfig,
  type ScaleConfigPatch,
  type ScaleProtocol,
} from "../../devices/scale/logic/scale-config.js";
import { labelled, section, select, type SelectChoice } from "./scale-form.js";
import { loadLimitWarning } from "../../devices/scale/logic/scale-load-limit.js";
import { setupGuide } from "./scale-setup-guide.js";
import type { ScaleViewModel } from "./scale-view-model.js";

/** The two models a station usually has, with the line settings each one needs. */
const MODEL_TILES: ReadonlyArray<{ value: ScaleProtocol; label: string; hint: string; preset: ScaleConfigPatch }> = [
  {
    value: "kern-de-legacy",
    label: "KERN DE 24K2A",
    hint: "9600 · 8N1 · sendet dauernd",
    preset: { protocol: "kern-de-legacy", baud: 9600, dataBits: 8, parity: "none", stopBits: 1 },
  },
  {
    value: "kern-kcp",
    label: "KCP / MT-SICS",
    hint: "z. B. Mettler Toledo · auf Befehl SIR",
    preset: { protocol: "kern-kcp", command: "SIR" },
  },
];

const NO_PORT = "— Kein Port (keine Waage) —";
const STANDARD_PROFILE_NOTE = "Standardprofil: 8N1 · passive, kontinuierliche Datenausgabe.";
const NOT_8N1_WARNING = "Achtung: Diese Auswahl weicht vom empfohlenen Standard 8N1 ab.";

const CALIBRATION_TONE: Record<CalibrationLevel, string | undefined> = {
  unknown: undefined,
  ok: undefined,
  soon: "scale-tone-warn",
  expired: "scale-tone-danger",
};

export function scaleCard(model: ScaleViewModel): HTMLElement {
  const { protocol } = model.config;
  return h("div", { class: "scale-card" }, cardHead(model), modelTiles(model), connectionSection(model), validitySection(model), setupGuide(protocol));
}

function cardHead(model: ScaleViewModel): HTMLElement {
  const status = model.follow(h("span", { class: "badge scale-status" }), (badge) => {
    const configured = isScaleSetUp(model.config);
    badge.textContent = configured ? "Eingerichtet" : "Nicht verbunden";
    badge.classList.toggle("scale-tone-ok", configured);
  });
  return h(
    "header",
    { class: "scale-card-head" },
    h("span", { class: "scale-card-symbol", "aria-hidden": "true" }, icon("scale")),
    h("div", { class: "scale-card-titles" }, h("h2", null, "Postwaage"), h("p", { class: "scale-hint" }, "Lokal mit diesem Packtisch verbunden")),
    status,
  );
}

function modelTiles(model: ScaleViewModel): HTMLElement {
  const tiles = choiceTiles(MODEL_TILES, { value: model.config.protocol, ariaLabel: "Welche Waage steht hier?" });
  tiles.addEventListener("change", () => {
    const tile = MODEL_TILES.find((candidate) => candidate.value === tiles.value);
    if (tile) model.save(tile.preset, { redraw: true });
  });
  return section("Welche Waage steht hier?", tiles);
}

function connectionSection(model: ScaleViewModel): HTMLElement {
  const { config } = model;
  const save = (patch: ScaleConfigPatch) => model.save(patch);
  const fields = h(
    "div",
    { class: "scale-fields" },
    labelled(
      "Serieller Port",
      select(portChoices(config.port, model.portNames), config.port, (port) => save({ port }), { disabled: !model.hostPresent }),
    ),
    labelled(
      "Protokoll",
      select(PROTOCOLS.map(titled), config.protocol, (protocol) => model.save({ protocol }, { redraw: true })),
    ),
    labelled(
      "Geschwindigkeit (Baud)",
      select(numberChoices(BAUD_RATES, 9600), String(config.baud), (baud) => save({ baud })),
    ),
    labelled(
      "Anzeige-Einheit",
      select(UNITS.map(titled), config.unit, (unit) => save({ unit })),
    ),
  );
  return section("1 · Verbindung", fields, advancedSettings(model));
}

function advancedSettings(model: ScaleViewModel): HTMLElement {
  const { config } = model;
  const save = (patch: ScaleConfigPatch) => model.save(patch);
  const profileNote =
    config.protocol === "kern-de-legacy"
      ? model.follow(h("p", { class: "scale-profile-note" }), (note) => {
          const standard = is8N1(model.config);
          note.textContent = standard ? STANDARD_PROFILE_NOTE : NOT_8N1_WARNING;
          note.classList.toggle("scale-tone-warn", !standard);
          note.setAttribute("role", standard ? "note" : "alert");
        })
      : null;
  const command =
    config.protocol === "kern-kcp"
      ? labelled(
          "KCP-Kommando",
          h("input", {
            type: "text",
            value: config.command,
            placeholder: "SIR",
            autocomplete: "off",
            onChange: (event: Event) => {
              const input = event.currentTarget as HTMLInputElement;
              input.value = save({ command: input.value }).command;
            },
          }),
        )
      : null;
  const details = h(
    "details",
    { class: "scale-advanced", open: model.advancedOpen, onToggle: () => (model.advancedOpen = details.open) },
    h("summary", null, "Erweiterte Einstellungen"),
    profileNote,
    h(
      "div",
      { class: "scale-fields" },
      labelled(
        "Datenbits",
        select(numberChoices(DATA_BITS, 8), String(config.dataBits), (dataBits) => save({ dataBits })),
      ),
      labelled(
        "Parität",
        select(PARITIES.map(titled), config.parity, (parity) => save({ parity })),
      ),
      labelled(
        "Stoppbits",
        select(numberChoices(STOP_BITS, 1), String(config.stopBits), (stopBits) => save({ stopBits })),
      ),
      command,
    ),
  );
  return details;
}

function validitySection(model: ScaleViewModel): HTMLElement {
  const { config } = model;
  const calibrated = dateField({ value: config.calibratedUntil, ariaLabel: "Geeicht bis", today: () => model.today() });
  // An entry that is no date keeps its error in the field instead of wiping the stored date.
  calibrated.addEventListener("change", () => {
    if (calibrated.valid) model.save({ calibratedUntil: calibrated.value });
  });
  const calibration = model.follow(h("span", { class: "badge scale-calibration" }), (badge) => {
    const status = calibrationStatus(model.config, model.today());
    badge.textContent = status.text;
    badge.classList.remove("scale-tone-warn", "scale-tone-danger");
    const tone = CALIBRATION_TONE[status.level];
    if (tone) badge.classList.add(tone);
  });
  const limitWarning = model.follow(h("p", { class: "scale-limit-warning scale-tone-warn", role: "status" }), (line) => {
    const grams = model.reading.grams;
    line.textContent = grams === null ? "" : loadLimitWarning(grams, model.config);
    line.hidden = line.textContent === "";
  });
  return section(
    "2 · Was zählt als gültiges Gewicht?",
    h(
      "div",
      { class: "scale-fields" },
      loadField(model, "Mindestlast (g)", "minLoadG", "z. B. 40"),
      loadField(model, "Höchstlast (g)", "maxLoadG", "z. B. 24000"),
      labelled("Geeicht bis", calibrated),
      h("div", { class: "scale-field scale-calibration-cell" }, calibration),
    ),
    limitWarning,
  );
}

function loadField(model: ScaleViewModel, label: string, key: "minLoadG" | "maxLoadG", placeholder: string): HTMLLabelElement {
  const shown = (value: number | null) => (value === null ? "" : String(value));
  // Letters are no number: they stay marked and the stored limit stays. An engine reports no
  // change when letters follow an empty field (its value stays ""), so leaving the field checks too.
  const markLetters = () => {
    const problem = input.validity.badInput ? controlProblem(input) : null;
    markControl(input, problem);
    return problem;
  };
  const input = h("input", {
    type: "number",
    min: "1",
    step: "1",
    inputmode: "numeric",
    placeholder,
    value: shown(model.config[key]),
    onChange: () => {
      // A fraction or a negative number is a number: the stored form (whole grams, or none) replaces it.
      if (!markLetters()) input.value = shown(model.save({ [key]: input.value })[key]);
    },
    onBlur: markLetters,
  });
  return labelled(label, input);
}

function portChoices(stored: string, listed: readonly string[]): SelectChoice[] {
  const choices = [{ value: "", label: NO_PORT }, ...listed.map((name) => ({ value: name, label: name }))];
  if (stored !== "" && !listed.includes(stored)) choices.push({ value: stored, label: `${stored} (nicht gefunden)` });
  return choices;
}

function numberChoices(values: readonly number[], standard: number): SelectChoice[] {
  return values.map((value) => ({ value: String(value), label: value === standard ? `${value} — Standard` : String(value) }));
}

function titled({ id, title }: { id: string; title: string }): SelectChoice {
  return { value: id, label: title };
}

function is8N1(config: ScaleConfig): boolean {
  return config.dataBits === 8 && config.parity === "none" && config.stopBits === 1;
}
