// The rows of the checklist. Only rows whose line changed are touched (a scan changes one line),
// and a changed count is written into the row that shows it, so a tick is painted at once also on
// long orders; pictures, EANs and bin hints load once per line, when its row first comes near the
// screen, and move into a row built anew for another article. A set and its components share one
// framed group.
import { h } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import { binTagsElement } from "../stock/index.js";
import { eanLineText } from "../logic/checklist-texts.js";
import { wmsVariantId } from "../logic/line-codes.js";
import { isScannableLine } from "../logic/manual-count.js";
import { firstNonBlank } from "../logic/order-values.js";
import { packLineImageKeys } from "../logic/pack-images.js";
import type { PackLine } from "../logic/pack-lines.js";
import { productDisplayTitle } from "../logic/product-title.js";
import { isSetGroupDone } from "../logic/set-lines.js";
import type { StockInfo } from "../logic/stock-info.js";
import type { LineImages } from "./line-image.js";
import { lineRow, rowFitsLine, type LineAids, type LineRow, type RowActions } from "./line-row.js";

export interface ChecklistSources {
  images: LineImages;
  variantBarcodes(variantId: string): Promise<string[]>;
  /** Stock and bins of a variant at the station warehouse; null without one. */
  stockInfo: ((variantId: string) => Promise<StockInfo>) | null;
}

export interface ChecklistLines {
  readonly element: HTMLElement;
  /** Draws the lines; rows of unchanged lines stay as they are. */
  show(lines: readonly PackLine[]): void;
  /** Want and stock of the lines whose stock is known (for the order's stock banner). */
  stockRows(): { want: number; info: StockInfo }[];
}

/** The number shown per row: order lines and set headers are counted, components are not. */
function rowNumbers(lines: readonly PackLine[]): (string | null)[] {
  let n = 0;
  return lines.map((line) => (line._setComponentOf !== undefined ? null : String(++n)));
}

/** The index of the header a component belongs to, per row (-1 outside a set group). */
function groupHeads(lines: readonly PackLine[]): number[] {
  let head = -1;
  return lines.map((line, i) => {
    if (line.isSetParent) head = i;
    else if (line._setComponentOf === undefined) head = -1;
    return line._setComponentOf !== undefined ? head : line.isSetParent ? i : -1;
  });
}

export function checklistLines(
  life: Lifetime,
  sources: ChecklistSources,
  options: { readOnly: boolean; kaufland: boolean; actions: RowActions; onStock(): void },
): ChecklistLines {
  const element = h("div", { class: "pack-lines", role: "list" });
  let shown: readonly PackLine[] = [];
  let rows: LineRow[] = [];
  const aids: LineAids[] = [];
  /** The lookups of a line's aids, until its row first comes near the screen. */
  const loaders = new Map<number, () => void>();
  const nearScreen =
    typeof IntersectionObserver === "function"
      ? new IntersectionObserver(
          (entries) => {
            for (const entry of entries) {
              if (!entry.isIntersecting) continue;
              nearScreen?.unobserve(entry.target);
              const index = Number((entry.target as HTMLElement).dataset.index);
              loaders.get(index)?.();
              loaders.delete(index);
            }
          },
          { rootMargin: "300px 0px" },
        )
      : null;
  life.add(() => nearScreen?.disconnect());

  /** Starts the row's lookups when it comes near the screen (at once where that cannot be told). */
  function watch(row: HTMLElement, index: number): void {
    if (!loaders.has(index)) return;
    if (nearScreen) nearScreen.observe(row);
    else {
      loaders.get(index)!();
      loaders.delete(index);
    }
  }

  function aidsOf(line: PackLine, index: number, onStock: () => void): LineAids {
    if (aids[index]) return aids[index];
    const variantId = wmsVariantId(line.li);
    const title = productDisplayTitle(line.li);
    const sku = firstNonBlank(line.li.sku);
    const primary = firstNonBlank(line.li.barcode, line.li.ean, line.li.gtin, line.li.variant_barcode);
    const image = sources.images.slot(packLineImageKeys(line, variantId), title, sku);
    const entry: LineAids = {
      image: image.element,
      ean: h("span", { class: "pack-line-ean" }, eanLineText(primary, [])),
      bins: h("span", { class: "pack-line-bins" }),
      stock: null,
    };
    aids[index] = entry;
    loaders.set(index, () => {
      image.load();
      loadCodesAndStock(line, variantId, primary, entry, onStock);
    });
    return entry;
  }

  function loadCodesAndStock(line: PackLine, variantId: string | null, primary: string, entry: LineAids, onStock: () => void): void {
    if (variantId) {
      void sources.variantBarcodes(variantId).then(
        life.ifAlive((codes) => {
          entry.ean.textContent = eanLineText(primary, codes);
        }),
      );
      if (sources.stockInfo && isScannableLine(line)) {
        sources.stockInfo(variantId).then(
          life.ifAlive((info) => {
            entry.stock = info;
            entry.bins.replaceChildren(binTagsElement(info));
            onStock();
            options.onStock();
          }),
          () => {},
        );
      }
    }
  }

  /** A set header is done with its components. */
  function setDone(lines: readonly PackLine[], index: number, heads: number[]): boolean {
    return Boolean(lines[index].isSetParent) && isSetGroupDone(lines.filter((_, i) => i !== index && heads[i] === index));
  }

  function build(lines: readonly PackLine[], index: number, numbers: (string | null)[], heads: number[]): LineRow {
    const line = lines[index];
    // The stock hint came: the row shows it with the line as it is then.
    const stockArrived = () => {
      if (shown[index]) rows[index]?.update(shown[index], setDone(shown, index, groupHeads(shown)));
    };
    const row = lineRow(
      line,
      index,
      aidsOf(line, index, stockArrived),
      { readOnly: options.readOnly, kaufland: options.kaufland, number: numbers[index], actions: options.actions },
      setDone(lines, index, heads),
    );
    watch(row.element, index);
    return row;
  }

  function replaceRow(index: number, next: LineRow): void {
    nearScreen?.unobserve(rows[index].element);
    rows[index].element.replaceWith(next.element);
    rows[index] = next;
  }

  function drawAll(lines: readonly PackLine[]): void {
    const numbers = rowNumbers(lines);
    const heads = groupHeads(lines);
    rows = lines.map((_, i) => build(lines, i, numbers, heads));
    const children: HTMLElement[] = [];
    lines.forEach((line, i) => {
      if (line.isSetParent) children.push(h("div", { class: "pack-set-group", role: "group" }, rows[i].element));
      else if (heads[i] >= 0) (children[children.length - 1] as HTMLElement).append(rows[i].element);
      else children.push(rows[i].element);
    });
    element.replaceChildren(...children);
  }

  return {
    element,
    stockRows: () =>
      shown.flatMap((line, i) => (line.selected && isScannableLine(line) && aids[i]?.stock ? [{ want: line.want, info: aids[i].stock as StockInfo }] : [])),
    show(lines) {
      const sameShape = lines.length === shown.length && lines.every((line, i) => Boolean(line.isSetParent) === Boolean(shown[i].isSetParent));
      if (!sameShape) {
        shown = lines;
        drawAll(lines);
        return;
      }
      const numbers = rowNumbers(lines);
      const heads = groupHeads(lines);
      const changed = new Set<number>();
      lines.forEach((line, i) => {
        if (line === shown[i]) return;
        changed.add(i);
        // A component's change may complete its set's header.
        if (heads[i] >= 0) changed.add(heads[i]);
      });
      const drawn = shown;
      shown = lines;
      for (const i of changed) {
        if (rowFitsLine(drawn[i], lines[i])) rows[i].update(lines[i], setDone(lines, i, heads));
        else replaceRow(i, build(lines, i, numbers, heads));
      }
    },
  };
}
