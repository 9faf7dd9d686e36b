// The packing material card of the pack view: the station's materials as tiles (and a select for
// the keyboard), the parcel dimensions, and what the order's prefill proposed. Choosing a material
// takes its dimensions; typing dimensions is a measurement of this parcel and drops the material.
import { choiceTiles, clear, h, type ChoiceTilesElement } from "../../../core/kit/index.js";
import { resolveCartonDims, type Carton } from "../logic/cartons.js";
import type { Dims } from "../logic/line-weight.js";
import { computeSig } from "../logic/pack-learn.js";
import { learnItems, prefillFor, type Prefill } from "../logic/pack-prefill.js";
import type { PackCardContext } from "../pack/pack-card.js";
import { cartonOptionText, cartonTileHint, MATERIAL_CARD_TEXTS, offeredCartons, typedDims } from "./material-choice-logic.js";
import { loadStationCartons, loadTenantLearning } from "./station-stores.js";

export interface MaterialCardOptions extends PackCardContext {
  /** After every change of the material or the dimensions. */
  onChange(): void;
}

export interface MaterialCard {
  material(): Carton | null;
  /** Tare of the chosen material, or null. */
  tareG(): number | null;
  /** The parcel dimensions (the material's, typed or prefilled), or null unless all three are known. */
  dimsMm(): Dims | null;
  /** What opening the order proposed (learned values or master-data seeds), or null when that failed. */
  prefill(): Prefill | null;
}

const DIM_LABELS = ["Länge", "Breite", "Höhe"] as const;

export function mountMaterialCard(host: HTMLElement, options: MaterialCardOptions): MaterialCard {
  const { lifetime, readOnly } = options;
  const cartons = loadStationCartons();
  let chosenId: string | null = null;
  let dims: Dims | null = null;
  let prefill: Prefill | null = null;
  /** Once the packer chose or typed, a late change of the lines (sets expanded) no longer prefills. */
  let touched = false;

  const chosen = () => cartons.find((carton) => carton.id === chosenId) ?? null;

  const origin = h("span", { class: "material-origin", hidden: true });
  const tilesSlot = h("div", { class: "material-tiles-slot" });
  let tiles: ChoiceTilesElement | null = null;
  let tileIds = "";
  const select = h("select", {
    class: "material-select",
    disabled: readOnly,
    lifetime,
    onChange: () => choose(select.value || null),
  });
  const dimInputs = DIM_LABELS.map((label) =>
    h("input", {
      type: "number",
      min: "1",
      step: "1",
      inputmode: "numeric",
      class: "material-dim",
      disabled: readOnly,
      placeholder: label,
      "aria-label": `${label} (mm)`,
      lifetime,
      onInput: typeDims,
    }),
  );

  function choose(id: string | null): void {
    touched = true;
    chosenId = id;
    const carton = chosen();
    dims = carton ? resolveCartonDims(carton) : null;
    draw();
    options.onChange();
  }

  function typeDims(): void {
    touched = true;
    chosenId = null;
    dims = typedDims([dimInputs[0].value, dimInputs[1].value, dimInputs[2].value]);
    drawChoice();
    options.onChange();
  }

  function applyPrefill(next: Prefill | null): void {
    prefill = next;
    chosenId = next?.cartonId && cartons.some((carton) => carton.id === next.cartonId) ? next.cartonId : null;
    const carton = chosen();
    dims = next?.dims ?? (carton ? resolveCartonDims(carton) : null);
    draw();
  }

  function drawChoice(): void {
    const offered = offeredCartons(cartons, chosenId);
    const ids = offered.map((carton) => carton.id).join("\n");
    if (!tiles || ids !== tileIds) {
      const hadFocus = tilesSlot.contains(document.activeElement);
      tileIds = ids;
      tiles = choiceTiles(
        offered.map((carton) => ({ value: carton.id, label: carton.name, hint: cartonTileHint(carton) })),
        { ariaLabel: "Packmittel" },
      );
      tiles.classList.add("material-tiles");
      tiles.disabled = readOnly;
      tiles.addEventListener("change", () => choose(tiles!.value), { signal: lifetime.signal });
      clear(tilesSlot).append(tiles);
      clear(select).append(
        h("option", { value: "" }, MATERIAL_CARD_TEXTS.choose),
        ...offered.map((carton) => h("option", { value: carton.id }, cartonOptionText(carton))),
      );
      if (hadFocus) tilesSlot.querySelector<HTMLElement>(".choice-tile.is-selected")?.focus();
    }
    tiles.value = chosenId ?? "";
    select.value = chosenId ?? "";
  }

  function draw(): void {
    drawChoice();
    const shown = dims ? [dims.lengthMm, dims.widthMm, dims.heightMm] : ["", "", ""];
    dimInputs.forEach((input, index) => (input.value = String(shown[index])));
    origin.textContent = prefill?.hint ?? "";
    origin.hidden = !prefill?.hint;
  }

  function prefillNow(): Prefill | null {
    try {
      return prefillFor(options.lines(), loadTenantLearning());
    } catch {
      return null; // prefill never blocks opening: the packer fills the fields
    }
  }

  clear(host).append(
    h(
      "section",
      { class: "material-card", "aria-label": "Packmittel" },
      h("header", { class: "material-head" }, h("h3", { class: "material-title" }, MATERIAL_CARD_TEXTS.title), origin),
      tilesSlot,
      h(
        "div",
        { class: "material-row" },
        h("label", { class: "material-field" }, h("span", { class: "material-label" }, "Packmittel"), select),
        h("fieldset", { class: "material-field material-dims" }, h("legend", { class: "material-label" }, MATERIAL_CARD_TEXTS.dims), dimInputs),
      ),
    ),
  );
  applyPrefill(prefillNow());

  // Sets are expanded after opening: the combination changes once, and the prefill follows it
  // until the packer decides. Scans change no ordered quantity, so the signature stays.
  options.onLinesChange(() => {
    if (touched || readOnly) return;
    let sig: string;
    try {
      sig = computeSig(learnItems(options.lines()));
    } catch {
      return;
    }
    if (sig === (prefill?.sig ?? "")) return;
    applyPrefill(prefillNow());
    options.onChange();
  });

  return {
    material: chosen,
    tareG: () => chosen()?.tareG ?? null,
    dimsMm: () => (dims ? { ...dims } : null),
    prefill: () => prefill,
  };
}
