// One role's card in the printer settings: printer, format, size, copies, auto-print and the test
// page. Every change is written at once.
import { badge, choiceTiles, clear, guard, h, toast, type ChoiceTilesElement } from "../../core/kit/index.js";
import { printPdfSilent, printRaw, zplToBase64 } from "../../devices/printing/print.js";
import { normalizeCopies, PRINT_FORMATS, PRINT_SIZES, type PrintProfile, type RoleInfo } from "../../devices/printing/logic/print-profiles.js";
import { getStationProfile, setStationProfile } from "../../devices/printing/print-profile-store.js";
import { sizeForFormat, sizesForFormat } from "../../devices/printing/logic/print-routing.js";
import { buildPdfPrintSettings, type PrinterInfo } from "../../devices/printing/logic/print-settings.js";
import { printerEntries, profileStatus, type PrinterEntry } from "./logic/printer-choice.js";
import { TEST_PAGE_ZPL, testPagePdfBase64 } from "../../devices/printing/test-page.js";

const STATUS_TONE = { "OS-Dialog": "badge-dim", "nicht gefunden": "badge-warn", bereit: "badge-ok" } as const;

export function profileCard(role: RoleInfo, printers: readonly PrinterInfo[], insideHost: boolean): HTMLElement {
  let profile = getStationProfile(role.id);
  const fittingSize = sizeForFormat(profile.format, profile.size, PRINT_SIZES);
  if (fittingSize !== profile.size) profile = setStationProfile(role.id, { size: fittingSize as PrintProfile["size"] });

  const status = badge("");
  const asTiles = insideHost && printers.length > 0;
  const printerSelect = h("select", {
    class: "printer-select",
    disabled: !insideHost,
    "aria-label": `Drucker für ${role.title}`,
    onChange: () => save({ printer: printerSelect.value }),
  });
  const tilesSlot = h("div", { class: "printer-tiles" });
  let tiles: ChoiceTilesElement | null = null;
  let tileValues = "";

  const formatSelect = h(
    "select",
    { onChange: () => changeFormat(formatSelect.value) },
    PRINT_FORMATS.map((format) => h("option", { value: format.id }, format.title)),
  );
  const sizeSelect = h("select", { onChange: () => save({ size: sizeSelect.value as PrintProfile["size"] }) });
  const copiesInput = h("input", {
    type: "number",
    min: "1",
    step: "1",
    inputMode: "numeric",
    onChange: () => {
      const copies = normalizeCopies(copiesInput.value);
      copiesInput.value = String(copies);
      save({ copies });
    },
  });
  const autoprintBox = h("input", { type: "checkbox", onChange: () => save({ autoprint: autoprintBox.checked }) });
  const testButton = h(
    "button",
    { type: "button", class: "test-page-button", disabled: !insideHost, onClick: guard(() => printTestPage(role.id, insideHost), { title: "Testdruck" }) },
    "⎙ Testseite",
  );

  function save(patch: Partial<PrintProfile>): void {
    profile = setStationProfile(role.id, patch);
    render();
  }

  function changeFormat(format: string): void {
    save({ format: format as PrintProfile["format"], size: sizeForFormat(format, profile.size, PRINT_SIZES) as PrintProfile["size"] });
  }

  function renderPrinterChoice(entries: PrinterEntry[]): void {
    clear(printerSelect).append(...entries.map((entry) => h("option", { value: entry.value }, entry.label)));
    printerSelect.value = profile.printer;
    if (!asTiles) return;
    const values = entries.map((entry) => entry.value).join("\n");
    if (!tiles || values !== tileValues) {
      const hadFocus = tilesSlot.contains(document.activeElement);
      tileValues = values;
      tiles = choiceTiles(
        entries.map((entry) => ({ value: entry.value, label: entry.tileLabel, hint: entry.tileHint })),
        { value: profile.printer, ariaLabel: `Drucker für ${role.title}` },
      );
      tiles.addEventListener("change", () => save({ printer: tiles!.value }));
      clear(tilesSlot).append(tiles);
      if (hadFocus) tilesSlot.querySelector<HTMLElement>(".choice-tile.is-selected")?.focus();
    }
    tiles.value = profile.printer;
  }

  function render(): void {
    const state = profileStatus(profile.printer, printers);
    status.textContent = state;
    status.className = `badge profile-status ${STATUS_TONE[state]}`;
    renderPrinterChoice(printerEntries(printers, profile.printer));
    formatSelect.value = profile.format;
    clear(sizeSelect).append(...sizesForFormat(profile.format, PRINT_SIZES).map((size) => h("option", { value: size.id }, size.title)));
    sizeSelect.value = profile.size;
    copiesInput.value = String(profile.copies);
    autoprintBox.checked = profile.autoprint;
  }

  render();
  return h(
    "section",
    { class: "printer-card profile-card", dataset: { role: role.id } },
    h("header", { class: "printer-card-head" }, h("div", null, h("h3", null, role.title), h("div", { class: "printer-card-hint" }, role.hint)), status),
    // A div, not a label: a label would pass clicks on its text to the first tile.
    h("div", { class: "printer-field" }, h("span", null, "Drucker"), asTiles ? tilesSlot : printerSelect),
    h(
      "div",
      { class: "printer-field-row" },
      h("label", { class: "printer-field" }, h("span", null, "Format"), formatSelect),
      h("label", { class: "printer-field" }, h("span", null, "Größe"), sizeSelect),
      h("label", { class: "printer-field copies-field" }, h("span", null, "Kopien"), copiesInput),
    ),
    h("label", { class: "printer-check" }, autoprintBox, h("span", null, "Nach Erstellung direkt drucken ", h("span", { class: "no-wrap" }, "(Auto-Print)"))),
    h("div", { class: "printer-card-actions" }, testButton),
  );
}

/** Prints the role's test page on its printer; a failure reaches the guard's "Testdruck" toast. */
async function printTestPage(role: string, insideHost: boolean): Promise<void> {
  if (!insideHost) {
    toast("Testdruck nur in der Desktop-App möglich.", { type: "warn" });
    return;
  }
  const profile = getStationProfile(role);
  if (!profile.printer) {
    toast("Kein Drucker im Profil gewählt — Testdruck nicht möglich.", { type: "warn" });
    return;
  }
  if (profile.format === "zpl") await printRaw(profile.printer, zplToBase64(TEST_PAGE_ZPL));
  else await printPdfSilent(profile.printer, testPagePdfBase64(), buildPdfPrintSettings(profile));
  toast(`Testseite an „${profile.printer}“ gesendet.`);
}
