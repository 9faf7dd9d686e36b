// The settings view "Packmittel": the station's cartons and bags with search, type chips, sort and
// "Nur aktive"; create, edit and delete; and the sync with the tenant's catalogue on the server.
// The list lives on this station: a failed upload or download leaves it exactly as it was.
import { clear, confirmModal, empty, errorToastText, guard, h, toast } from "../../../core/kit/index.js";
import { createLifetime, type Release } from "../../../core/kit/lifetime.js";
import type { View } from "../../../core/shell/view-contract.js";
import {
  CARTON_SORTS,
  DEFAULT_CARTON_FILTER,
  emptyCartonListText,
  filterCartons,
  typeChips,
  type CartonFilter,
  type CartonSort,
} from "../logic/carton-list.js";
import { deleteCartonPreset, upsertCartonPreset, type Carton } from "../logic/cartons.js";
import { mergeLocalExtras, PACKMITTEL_TEXTS } from "../logic/cartons-sync.js";
import { openCartonEditor } from "./carton-editor-dialog.js";
import { deleteQuestion, freshCartonId } from "./packmittel-logic.js";
import { defaultPackmittelCalls, downloadPackmittel, uploadPackmittel, type PackmittelCalls } from "./packmittel-sync.js";
import { cartonTable } from "./packmittel-table.js";
import { loadStationCartons, saveStationCartons } from "./station-stores.js";

const NOTHING_ON_SERVER = "Auf dem Server sind keine Packmittel hinterlegt — die Packmittel dieser Station bleiben unverändert.";

export function createPackmittelView({ calls = defaultPackmittelCalls }: { calls?: PackmittelCalls } = {}): View {
  return { mount: (root) => mountPackmittelView(root, calls) };
}

export const packmittelView: View = createPackmittelView();

function mountPackmittelView(root: HTMLElement, calls: PackmittelCalls): Release {
  const life = createLifetime();
  let list = loadStationCartons();
  let filter: CartonFilter = { ...DEFAULT_CARTON_FILTER };

  const search = h("input", {
    type: "search",
    class: "pm-search",
    placeholder: "Packmittel, Name oder Kürzel",
    "aria-label": "Packmittel suchen",
    lifetime: life,
    onInput: () => setFilter({ search: search.value }),
  });
  const sort = h(
    "select",
    { class: "pm-sort", lifetime: life, onChange: () => setFilter({ sort: sort.value as CartonSort }) },
    CARTON_SORTS.map((entry) => h("option", { value: entry.id }, entry.label)),
  );
  const activeOnly = h("input", {
    type: "checkbox",
    checked: filter.activeOnly,
    lifetime: life,
    onChange: () => setFilter({ activeOnly: activeOnly.checked }),
  });
  const chips = h("div", { class: "pm-chips", role: "group", "aria-label": "Art" });
  const body = h("div", { class: "pm-body", "data-scroll-x": "" });

  function setFilter(patch: Partial<CartonFilter>): void {
    filter = { ...filter, ...patch };
    draw();
  }

  function store(next: Carton[], message: string): void {
    list = next;
    saveStationCartons(list);
    draw();
    toast(message);
  }

  function drawChips(): void {
    clear(chips).append(
      ...typeChips(list, filter).map((chip) =>
        h(
          "button",
          {
            type: "button",
            class: ["pm-chip", chip.type === filter.type && "is-active"],
            "aria-pressed": String(chip.type === filter.type),
            lifetime: life,
            onClick: () => setFilter({ type: chip.type }),
          },
          chip.label,
          h("span", { class: "pm-chip-count" }, chip.count),
        ),
      ),
    );
  }

  function draw(): void {
    drawChips();
    const shown = filterCartons(list, filter);
    clear(body).append(shown.length > 0 ? cartonTable(shown, { edit, remove }) : empty(emptyCartonListText(list)));
  }

  function edit(carton: Carton | null): void {
    openCartonEditor({
      lifetime: life,
      carton,
      newId: (dims) => freshCartonId(list, dims),
      onSave: (saved) => store(upsertCartonPreset(list, saved), carton ? "Packmittel gespeichert." : "Packmittel angelegt."),
    });
  }

  async function remove(carton: Carton): Promise<void> {
    const sure = await confirmModal("Packmittel löschen?", deleteQuestion(carton), { confirmLabel: "Löschen", danger: true });
    if (sure && !life.released) store(deleteCartonPreset(list, carton.id), "Packmittel gelöscht.");
  }

  async function upload(): Promise<void> {
    try {
      await uploadPackmittel(calls, list, life.signal);
    } catch (error) {
      if (!life.released) toast(PACKMITTEL_TEXTS.uploadFailed(errorToastText(error)), { type: "error" });
      return;
    }
    if (!life.released) toast(PACKMITTEL_TEXTS.uploaded);
  }

  async function download(): Promise<void> {
    let downloaded: Carton[];
    try {
      downloaded = await downloadPackmittel(calls, life.signal);
    } catch (error) {
      if (!life.released) toast(PACKMITTEL_TEXTS.downloadFailed(errorToastText(error)), { type: "error" });
      return;
    }
    if (life.released) return;
    // An empty catalogue would leave the station with nothing (and the defaults on the next start).
    if (downloaded.length === 0) {
      toast(NOTHING_ON_SERVER, { type: "warn" });
      return;
    }
    if (!(await confirmModal(PACKMITTEL_TEXTS.replaceTitle, PACKMITTEL_TEXTS.replaceText, { confirmLabel: "Ersetzen" })) || life.released) return;
    store(mergeLocalExtras(downloaded, list), PACKMITTEL_TEXTS.downloaded);
  }

  clear(root).append(
    h(
      "div",
      { class: "pm-view" },
      h(
        "div",
        { class: "pm-toolbar" },
        search,
        h(
          "div",
          { class: "pm-actions-bar" },
          h("button", { type: "button", class: "pm-upload", lifetime: life, onClick: guard(upload, { title: "Hochladen" }) }, "☁ Hochladen"),
          h("button", { type: "button", class: "pm-download", lifetime: life, onClick: guard(download, { title: "Vom Server laden" }) }, "⬇ Vom Server laden"),
          h("button", { type: "button", class: "primary pm-create", lifetime: life, onClick: () => edit(null) }, "+ Packmittel anlegen"),
        ),
      ),
      h(
        "div",
        { class: "pm-filters" },
        chips,
        h("label", { class: "pm-sort-field" }, h("span", null, "Sortierung"), sort),
        h("label", { class: "pm-active-only" }, activeOnly, h("span", null, "Nur aktive")),
      ),
      body,
    ),
  );
  sort.value = filter.sort;
  draw();
  return life.release;
}
