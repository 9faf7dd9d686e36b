// The "Bestand" cell of a queue row: the order's verdict, and under the sort "Lagerort" the first
// bin of the route. A missing figure shows a neutral dash, never an alarm.
import { badge, clear, h } from "../../../core/kit/index.js";
import type { OrderStockVerdict } from "../logic/order-stock-verdict.js";
import { stockCellText } from "../logic/stock-texts.js";

/** Draws `verdict` into the cell; null while the lookup still runs. */
export function drawStockCell(cell: HTMLElement, verdict: OrderStockVerdict | null, showRouteBin: boolean): void {
  clear(cell);
  cell.dataset.level = verdict?.level ?? "pending";
  if (!verdict) {
    cell.append(h("span", { class: "stock-level", title: "Bestand wird geprüft …" }, "…"));
    return;
  }
  if (showRouteBin && verdict.routeBin) {
    const bin = badge(`Bin ${verdict.routeBin}`, "stock-route-bin");
    bin.title = "Erster Lagerort der Route";
    cell.append(bin);
  }
  const { text, title } = stockCellText(verdict.level, verdict.otherWarehouses);
  cell.append(h("span", { class: "stock-level", title: title || undefined }, text));
}
