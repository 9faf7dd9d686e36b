import { describe, expect, test } from "vitest";
import * as memory from "./shipped-session.js";
import { createShippedSession } from "./shipped-session.js";

function sessionAt(start: number) {
  let clock = start;
  const session = createShippedSession(() => clock);
  return { session, advance: (ms: number) => (clock += ms) };
}

describe("session shipment memory", () => {
  test("remembers a shipment with its time and label fields", () => {
    const { session } = sessionAt(1_715_328_000_000);
    session.markOrderShipped("o-1", { trackingNumber: "00340434161234567890", zpl: "XlhB", at: 5 });
    expect(session.isOrderShipped("o-1")).toBe(true);
    expect(session.getShippedSession("o-1")).toEqual({ trackingNumber: "00340434161234567890", zpl: "XlhB", at: 1_715_328_000_000 });
  });

  test("marks without shipment details, ignores an empty id, and forgets on unmark", () => {
    const { session } = sessionAt(1000);
    session.markOrderShipped("o-2");
    session.markOrderShipped("");
    expect(session.getShippedSession("o-2")).toEqual({ at: 1000 });
    expect(session.isOrderShipped("")).toBe(false);
    session.unmarkOrderShipped("o-2");
    expect(session.isOrderShipped("o-2")).toBe(false);
    expect(session.getShippedSession("o-2")).toBeNull();
  });

  test("keys by the id as text", () => {
    const { session } = sessionAt(0);
    session.markOrderShipped(4711);
    expect(session.isOrderShipped("4711")).toBe(true);
  });

  test("keeps non-blank pack reasons, trimmed, with their time", () => {
    const { session, advance } = sessionAt(2000);
    session.recordPackReason("o-3", "  Größerer Karton nötig ");
    advance(500);
    session.recordPackReason("o-3", "   ");
    session.recordPackReason("o-4", "");
    expect(session.getPackReason("o-3")).toEqual({ reason: "Größerer Karton nötig", at: 2000 });
    expect(session.getPackReason("o-4")).toBeNull();
  });

  test("clearing empties shipments and reasons", () => {
    const { session } = sessionAt(0);
    session.markOrderShipped("o-5");
    session.recordPackReason("o-5", "Override");
    session.clearShippedSession();
    expect(session.isOrderShipped("o-5")).toBe(false);
    expect(session.getPackReason("o-5")).toBeNull();
  });

  test("the application has one memory behind the exported operations", () => {
    memory.markOrderShipped("o-6");
    expect(memory.shippedSession.isOrderShipped("o-6")).toBe(true);
    expect(memory.isOrderShipped("o-6")).toBe(true);
    memory.clearShippedSession();
    expect(memory.isOrderShipped("o-6")).toBe(false);
  });
});
