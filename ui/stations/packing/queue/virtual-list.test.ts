// @vitest-environment happy-dom
// The queue's list keeps the rows that stay in view when it draws the same entries again, in the
// entries' order; another list (new entries) gets new rows.
import { afterEach, describe, expect, it } from "vitest";
import { h } from "../../../core/kit/index.js";
import { createLifetime } from "../../../core/kit/lifetime.js";
import { ROW_BUFFER, ROW_HEIGHT } from "../logic/queue-window.js";
import { virtualList } from "./virtual-list.js";

const life = createLifetime();
afterEach(() => life.release());

function list() {
  let built = 0;
  const rows = virtualList<{ n: number }>(
    life,
    (entry) => {
      built += 1;
      return h("div", { class: "queue-row" }, String(entry.n));
    },
    () => {},
  );
  document.body.replaceChildren(rows.element);
  return { rows, built: () => built, shown: () => [...rows.element.querySelectorAll(".queue-row")].map((row) => row.textContent) };
}

const entries = (count: number) => Array.from({ length: count }, (_, n) => ({ n }));

describe("queue list rows", () => {
  it("keeps the rows still in view when the same entries scroll, in order, and builds only the new ones", () => {
    const { rows, built, shown } = list();
    const all = entries(40);
    rows.show(all, 0);
    const before = [...rows.element.querySelectorAll(".queue-row")];
    const drawnFirst = built();
    // Ten rows down: the buffer above fills, the rows that stay are the same elements.
    rows.show(all, 10 * ROW_HEIGHT);
    const after = [...rows.element.querySelectorAll(".queue-row")];
    const first = 10 - ROW_BUFFER;
    expect(shown()).toEqual(all.slice(first, first + after.length).map((entry) => String(entry.n)));
    const kept = after.filter((row) => before.includes(row));
    expect(kept.length).toBeGreaterThan(0);
    expect(built() - drawnFirst).toBe(after.length - kept.length);
    // And back up: the rows come back in the entries' order.
    rows.show(all, 0);
    expect(shown()).toEqual(all.slice(0, before.length).map((entry) => String(entry.n)));
  });

  it("builds every row anew for a new list, even of the same length", () => {
    const { rows, built, shown } = list();
    rows.show(entries(20), 0);
    const drawnFirst = built();
    const before = [...rows.element.querySelectorAll(".queue-row")];
    rows.show(entries(20).reverse(), 0);
    expect(built() - drawnFirst).toBe(before.length);
    expect([...rows.element.querySelectorAll(".queue-row")].some((row) => before.includes(row))).toBe(false);
    expect(shown()[0]).toBe("19");
  });
});
