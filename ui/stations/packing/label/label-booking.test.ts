import { beforeEach, describe, expect, test } from "vitest";
import { ApiError, outcomeUnknownError } from "../../../core/api/error.js";
import type { LabelResult, PackContext, Shipment } from "../carriers/logic/carrier-types.js";
import type { OrderRecord } from "../logic/order-record.js";
import { createLabelBooking, type BookingDeps } from "./label-booking.js";
import { attemptKey, readAttempt } from "./logic/label-attempt.js";

const ORDER_ID = "o-7";
const EARLIER = { id: "f-old", tracking_number: "OLD-1", label_data: "JVBERi0xLjQ=" };
const BOOKED = { id: "f-new", tracking_number: "GLS-77", label_data: "JVBERi0xLjQ=" };
const RESULT: LabelResult = {
  trackingNumber: "GLS-77",
  labelBase64: "JVBERi0xLjQ=",
  format: "pdf",
  labelMime: "application/pdf",
  zpl: null,
  returnLabelBase64: null,
  returnTracking: null,
  carrier: "gls",
  raw: {},
};

function context(weightG: number): PackContext {
  return { orderId: ORDER_ID, order: { id: ORDER_ID } as OrderRecord, credential: { id: "c-gls", carrierCode: "gls", title: "GLS" }, weightG };
}

class MemoryStore {
  readonly entries = new Map<string, string>();
  writable = true;
  get = (key: string) => this.entries.get(key) ?? null;
  set = (key: string, value: string) => (this.writable ? (this.entries.set(key, value), true) : false);
  remove = (key: string) => this.entries.delete(key);
}

/** A server that books (or not) and a station that may or may not hear the answer. */
interface Script {
  /** Per booking call: "ok", "lost" (booked, answer lost), "lost-unbooked", "refused", "server-error", "no-label". */
  answers: string[];
  orderReadable: boolean;
}

let store: MemoryStore;
let script: Script;
let serverFulfillments: object[];
let calls: { context: PackContext; key: string | undefined }[];
let keys: number;
let bookedKeys: Set<string | undefined>;

function deps(): BookingDeps {
  return {
    store,
    newKey: () => `key-${++keys}`,
    now: () => 1_700_000_000_000,
    readOrder: async (id) => {
      if (!script.orderReadable) throw outcomeUnknownError();
      return { id, fulfillments: [...serverFulfillments] } as OrderRecord;
    },
    labelFromOrder: async (order) => {
      const withLabel = (order.fulfillments as { tracking_number: string; label_data?: string }[]).filter((f) => f.label_data);
      const newest = withLabel.at(-1);
      return newest
        ? ({ trackingNumber: newest.tracking_number, labelBase64: newest.label_data, format: "pdf", labelMime: "application/pdf" } as Shipment)
        : null;
    },
    createLabel: async (ctx, call) => {
      calls.push({ context: ctx, key: call.idempotencyKey });
      const answer = script.answers.shift() ?? "ok";
      // The server replays a key that booked instead of booking again.
      const replay = bookedKeys.has(call.idempotencyKey);
      if (!replay && (answer === "ok" || answer === "lost" || answer === "no-label")) bookedKeys.add(call.idempotencyKey);
      if (!replay && (answer === "ok" || answer === "lost")) serverFulfillments.push(BOOKED);
      if (!replay && answer === "no-label") serverFulfillments.push({ id: "f-new", tracking_number: "GLS-77" });
      if (answer === "lost" || answer === "lost-unbooked") throw outcomeUnknownError();
      if (answer === "refused") throw new ApiError("Gewicht zu hoch", 422, "INVALID_REQUEST");
      if (answer === "server-error") throw new ApiError("Interner Fehler", 502);
      if (answer === "no-label") throw new Error("Carrier hat Tracking erstellt, aber kein Label geliefert.");
      return RESULT;
    },
    log: () => {},
  };
}

const before = { id: ORDER_ID, fulfillments: [EARLIER] } as OrderRecord;
const bookings = () => serverFulfillments.filter((f) => f === BOOKED).length;

beforeEach(() => {
  store = new MemoryStore();
  script = { answers: [], orderReadable: true };
  serverFulfillments = [EARLIER];
  calls = [];
  keys = 0;
  bookedKeys = new Set();
});

describe("label booking, exactly once", () => {
  test("an answered booking clears its key; the next shipment of the order gets a new one", async () => {
    const booking = createLabelBooking(deps());
    expect(await booking.book(context(900), before)).toEqual({ kind: "booked", result: RESULT });
    expect(store.entries.size).toBe(0);
    await booking.book(context(900), before);
    expect(calls.map((c) => c.key)).toEqual(["key-1", "key-2"]);
  });

  test("the key and the input are stored before the booking is sent", async () => {
    const d = deps();
    let storedWhenSent: unknown = null;
    const booking = createLabelBooking({ ...d, createLabel: (ctx, call) => ((storedWhenSent = readAttempt(store, ORDER_ID)), d.createLabel(ctx, call)) });
    await booking.book(context(900), before);
    expect(storedWhenSent).toMatchObject({
      orderId: ORDER_ID,
      idempotencyKey: "key-1",
      carrier: "gls",
      startedAt: 1_700_000_000_000,
      knownFulfillments: ["f-old"],
    });
  });

  test("a lost answer whose label is on the order: that label is the result, the key is cleared, nothing is sent again", async () => {
    script.answers = ["lost"];
    const outcome = await createLabelBooking(deps()).book(context(900), before);
    expect(outcome).toEqual({ kind: "recovered", shipment: expect.objectContaining({ trackingNumber: "GLS-77" }) });
    expect(calls).toHaveLength(1);
    expect(store.entries.size).toBe(0);
  });

  test.each([
    ["the answer was lost and the order cannot be read", ["lost"], false],
    ["a server error and no label on the order", ["server-error"], true],
    ["the answer was lost before anything was booked", ["lost-unbooked"], true],
  ])("unknown outcome (%s): the key stays; the retry after a reload repeats the same request", async (_name, answers, readable) => {
    script = { answers: [...answers], orderReadable: readable };
    const outcome = await createLabelBooking(deps()).book(context(900), before);
    expect(outcome.kind).toBe("unknown");
    expect(store.entries.has(attemptKey(ORDER_ID))).toBe(true);

    // A reload: a new booking over the same device store; the packer changed the weight meanwhile.
    script.orderReadable = true;
    const again = createLabelBooking(deps());
    const pending = await again.checkPending(ORDER_ID);
    if (answers[0] === "lost") {
      expect(pending).toEqual({ kind: "recovered", shipment: expect.objectContaining({ trackingNumber: "GLS-77" }) });
      expect(calls).toHaveLength(1);
    } else {
      expect(pending.kind).toBe("unsettled");
      expect((await again.book(context(1200), before)).kind).toBe("booked");
      expect(calls.map((c) => [c.key, c.context.weightG])).toEqual([
        ["key-1", 900],
        ["key-1", 900],
      ]);
    }
    expect(bookings()).toBe(1);
    expect(store.entries.size).toBe(0);
  });

  test("a refusal of the server settles the attempt: nothing was booked", async () => {
    script.answers = ["refused"];
    const outcome = await createLabelBooking(deps()).book(context(900), before);
    expect(outcome).toEqual({ kind: "refused", error: expect.any(ApiError) });
    expect(store.entries.size).toBe(0);
    expect(bookings()).toBe(0);
  });

  test("tracking without a label: the booking stands, so the key stays and a repeat is answered, not booked", async () => {
    script.answers = ["no-label", "no-label"];
    const booking = createLabelBooking(deps());
    const outcome = await booking.book(context(900), before);
    expect(outcome).toEqual({ kind: "unknown", error: expect.objectContaining({ message: expect.stringContaining("kein Label geliefert") }) });
    await booking.book(context(900), before);
    expect(calls.map((c) => c.key)).toEqual(["key-1", "key-1"]);
    expect(serverFulfillments).toHaveLength(2);
  });

  test("a shipment the order had before is never taken for this booking's label", async () => {
    script = { answers: ["lost-unbooked"], orderReadable: true };
    const outcome = await createLabelBooking(deps()).book(context(900), before);
    expect(outcome.kind).toBe("unknown");
  });

  test("a device store that cannot be written still lets this session repeat with the same key", async () => {
    store.writable = false;
    script.answers = ["lost-unbooked"];
    const booking = createLabelBooking(deps());
    expect((await booking.book(context(900), before)).kind).toBe("unknown");
    expect((await booking.book(context(900), before)).kind).toBe("booked");
    expect(calls.map((c) => c.key)).toEqual(["key-1", "key-1"]);
  });
});
