// The packing material card of the pack view: the station's materials as tiles (and a select for
// the keyboard), the parcel dimensions, and what the order's prefill proposed. Choosing a material
// takes its dimensions; typing dimensions is a measurement of this parcel and drops the material.
// The chosen carrier sets the dimension rule (DHL Kleinpaket prefills and caps the fields).
import { choiceTiles, clear, h, type ChoiceTilesElement } from "../../../core/kit/index.js";
import { resolveCartonDims, type Carton } from "../logic/cartons.js";
import { DHL_KLEINPAKET_LIMITS_MM } from "../carriers/logic/dhl-products.js";
import { usesFlatBagDims, type DimsState } from "../carrier-card/logic/parcel-upgrade.js";
import type { Dims } from "../logic/line-weight.js";
import { computeSig } from "../logic/pack-learn.js";
import { learnItems, prefillFor, type Prefill } from "../logic/pack-prefill.js";
import type { PackCardContext } from "../pack/pack-card.js";
import { cartonOptionText, cartonTileHint, DIMS_LABELS, MATERIAL_CARD_TEXTS, offeredCartons, typedDims, type DimsRule } from "./material-choice-logic.js";
import { loadStationCartons, loadTenantLearning } from "./station-stores.js";

export interface MaterialCardOptions extends PackCardContext {
  /** After every change of the material or the dimensions. */
  onChange(): void;
  /** A resumed pack job's parcel: it replaces what the prefill proposes. */
  restore?: KeptMaterial | null;
}

/** The parcel as a saved pack job keeps it. */
export interface KeptMaterial {
  cartonId: string | null;
  dims: Dims | null;
  editedByHand: boolean;
}

/** What the packer did: chose a material, typed a dimension, or left a dimension field. */
export type MaterialEdit = "carton" | "typed" | "left";

export interface MaterialCard {
  /** The card itself: the carrier card draws it inside "Paket & Versandweg". */
  element: HTMLElement;
  material(): Carton | null;
  /** Tare of the chosen material, or null. */
  tareG(): number | null;
  /** The parcel dimensions (the material's, typed or prefilled), or null unless all three are known. */
  dimsMm(): Dims | null;
  /** What opening the order proposed (learned values or master-data seeds), or null when that failed. */
  prefill(): Prefill | null;
  /** Dimensions, material and whether they were typed: what the bag and Kleinpaket rules read. */
  dimsState(): DimsState;
  /** Runs `listener` after each edit of the packer, until the card's lifetime ends. */
  onEdit(listener: (edit: MaterialEdit) => void): void;
  /** The chosen carrier's rule for the dimensions; Kleinpaket prefills them when none are known. */
  setDimsRule(rule: DimsRule): void;
}

const DIM_LABELS = ["Länge", "Breite", "Höhe"] as const;
const { maxLengthMm, maxWidthMm, maxHeightMm, prefill: KLEINPAKET_PREFILL } = DHL_KLEINPAKET_LIMITS_MM;
const KLEINPAKET_MAX_MM = [maxLengthMm, maxWidthMm, maxHeightMm] as const;

export function mountMaterialCard(host: HTMLElement, options: MaterialCardOptions): MaterialCard {
  const { lifetime, readOnly } = options;
  const cartons = loadStationCartons();
  let chosenId: string | null = null;
  let dims: Dims | null = null;
  let prefill: Prefill | null = null;
  /** Once the packer chose or typed, a late change of the lines (sets expanded) no longer prefills. */
  let touched = false;
  let editedByHand = false;
  let dimsRule: DimsRule = "optional";
  const editListeners = new Set<(edit: MaterialEdit) => void>();
  lifetime.add(() => editListeners.clear());

  const chosen = () => cartons.find((carton) => carton.id === chosenId) ?? null;

  const origin = h("span", { class: "material-origin", hidden: true });
  // A group named by its visible label (a fieldset's legend does not wrap in the web view, and the
  // carrier's longest label is wider than the card).
  const dimsLegend = h("span", { class: "material-label" }, DIMS_LABELS[dimsRule]);
  const dimsGroup = h("div", { class: "material-field material-dims", role: "group", "aria-label": DIMS_LABELS[dimsRule] }, dimsLegend);
  const bagHint = h("p", { class: "material-bag-hint", hidden: true }, MATERIAL_CARD_TEXTS.bagHint);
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
      onChange: () => edited("left"),
    }),
  );

  const dimsState = (): DimsState => ({ dimsMm: dims ? { ...dims } : null, carton: chosen(), editedByHand });

  function edited(edit: MaterialEdit): void {
    for (const listener of [...editListeners]) listener(edit);
  }

  function choose(id: string | null): void {
    touched = true;
    editedByHand = false;
    chosenId = id;
    const carton = chosen();
    dims = carton ? resolveCartonDims(carton) : null;
    draw();
    options.onChange();
    edited("carton");
  }

  function typeDims(): void {
    touched = true;
    editedByHand = true;
    chosenId = null;
    dims = typedDims([dimInputs[0].value, dimInputs[1].value, dimInputs[2].value]);
    drawChoice();
    drawDimsRule();
    options.onChange();
    edited("typed");
  }

  function applyPrefill(next: Prefill | null): void {
    prefill = next;
    chosenId = next?.cartonId && cartons.some((carton) => carton.id === next.cartonId) ? next.cartonId : null;
    const carton = chosen();
    dims = next?.dims ?? (carton ? resolveCartonDims(carton) : null);
    draw();
  }

  /** The resumed parcel counts as the packer's own choice; the prefill's hint stays shown. */
  function restoreKept(kept: KeptMaterial): void {
    touched = true;
    editedByHand = kept.editedByHand;
    chosenId = kept.cartonId && cartons.some((carton) => carton.id === kept.cartonId) ? kept.cartonId : null;
    dims = kept.dims ? { ...kept.dims } : null;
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

  /** Label, caps and bag hint; the caps mark a too large value, which stays so that the upgrade rule sees it. */
  function drawDimsRule(): void {
    dimsLegend.textContent = DIMS_LABELS[dimsRule];
    dimsGroup.setAttribute("aria-label", DIMS_LABELS[dimsRule]);
    dimInputs.forEach((input, index) => {
      if (dimsRule === "kleinpaket") input.max = String(KLEINPAKET_MAX_MM[index]);
      else input.removeAttribute("max");
    });
    bagHint.hidden = !usesFlatBagDims(dimsState());
  }

  function draw(): void {
    drawChoice();
    const shown = dims ? [dims.lengthMm, dims.widthMm, dims.heightMm] : ["", "", ""];
    dimInputs.forEach((input, index) => (input.value = String(shown[index])));
    origin.textContent = prefill?.hint ?? "";
    origin.hidden = !prefill?.hint;
    drawDimsRule();
  }

  function prefillNow(): Prefill | null {
    try {
      return prefillFor(options.lines(), loadTenantLearning());
    } catch {
      return null; // prefill never blocks opening: the packer fills the fields
    }
  }

  dimsGroup.append(...dimInputs);
  const element = h(
    "section",
    { class: "material-card", "aria-label": "Packmittel" },
    h("header", { class: "material-head" }, h("h3", { class: "material-title" }, MATERIAL_CARD_TEXTS.title), origin),
    tilesSlot,
    h("div", { class: "material-row" }, h("label", { class: "material-field" }, h("span", { class: "material-label" }, "Packmittel"), select), dimsGroup),
    bagHint,
  );
  clear(host).append(element);
  applyPrefill(prefillNow());
  if (options.restore) restoreKept(options.restore);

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
    element,
    material: chosen,
    tareG: () => chosen()?.tareG ?? null,
    dimsMm: () => (dims ? { ...dims } : null),
    prefill: () => prefill,
    dimsState,
    onEdit: (listener) => void editListeners.add(listener),
    setDimsRule(rule) {
      dimsRule = rule;
      if (rule === "kleinpaket" && !dims && !readOnly) {
        dims = { ...KLEINPAKET_PREFILL };
        draw();
        options.onChange();
        return;
      }
      drawDimsRule();
    },
  };
}
