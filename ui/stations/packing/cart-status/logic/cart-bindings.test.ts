import { expect, test, vi } from "vitest";
import type { CartRow, PickTaskRecord } from "../../carts/logic/cart-records.js";
import { loadCartBindings } from "./cart-bindings.js";

const cart = (id: string, status: string): CartRow => ({ id, warehouse_id: null, barcode: null, label: id, operational_status: status, type_name: null });
const task = { id: "t1" } as PickTaskRecord;

test("resolves every cart in use at once; a free cart is not asked, a failing one is marked on its own", async () => {
  const started: string[] = [];
  const finish: Array<() => void> = [];
  const loadBinding = vi.fn((row: CartRow) => {
    started.push(row.id);
    return new Promise<{ task: PickTaskRecord } | null>((resolve, reject) => {
      finish.push(() =>
        row.id === "bad" ? reject(new Error("Deposit-Plan gehört zu einem anderen Packwagen.")) : resolve(row.id === "none" ? null : { task }),
      );
    });
  });
  const pending = loadCartBindings([cart("a", "assigned"), cart("free", "free"), cart("bad", "at_station"), cart("none", "in_transit")], loadBinding);
  expect(started).toEqual(["a", "bad", "none"]);
  finish.forEach((done) => done());
  const bindings = await pending;
  expect([...bindings.tasks]).toEqual([
    ["a", task],
    ["none", null],
  ]);
  expect([...bindings.unreadable]).toEqual(["bad"]);
});
