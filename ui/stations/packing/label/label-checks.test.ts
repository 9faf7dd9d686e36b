import { describe, expect, test } from "vitest";
import { ApiError } from "../../../core/api/error.js";
import type { CarrierAdapter } from "../carriers/carrier-adapter.js";
import type { LabelResult, PackContext, Shipment } from "../carriers/logic/carrier-types.js";
import type { OrderRecord } from "../logic/order-record.js";
import { buildLines } from "../logic/pack-lines.js";
import type { BookingOutcome, LabelBooking, PendingCheck } from "./label-booking.js";
import { checkAndBook, type CheckEnv, type Notice } from "./label-checks.js";
import { freezeOrigin } from "./logic/label-origin.js";
import { LABEL_TEXTS } from "./logic/label-texts.js";

const RESULT = {
  trackingNumber: "GL1",
  labelBase64: "JVBERi0=",
  format: "pdf",
  labelMime: "application/pdf",
  zpl: null,
  returnLabelBase64: null,
  returnTracking: null,
  carrier: "gls",
  raw: {},
} as LabelResult;

function order(address: Record<string, unknown>): OrderRecord {
  return {
    id: "o-1",
    order_number: "#1001",
    status: "PENDING",
    shipping_address: address,
    line_items: [{ id: "li-1", sku: "A", quantity: 1 }],
    fulfillments: [],
  } as OrderRecord;
}

interface Script {
  pending?: PendingCheck;
  booked?: BookingOutcome;
  confirm?: boolean;
  valid?: boolean | "fails";
}

function run(orderRecord: OrderRecord, carrier: string, automatic: boolean, script: Script = {}) {
  const notices: Notice[] = [];
  const asked: string[] = [];
  const booked: PackContext[] = [];
  const booking: LabelBooking = {
    checkPending: async () => script.pending ?? { kind: "none" },
    book: async (context) => (booked.push(context), script.booked ?? { kind: "booked", result: RESULT }),
  };
  const adapter = {
    code: carrier,
    validateAddress: async () => {
      if (script.valid === "fails") throw new Error("offline");
      return { valid: script.valid ?? true, messages: ["PLZ passt nicht zum Ort"], provider: "dhl" };
    },
  } as unknown as CarrierAdapter;
  const env: CheckEnv = {
    adapter,
    booking,
    readOrder: async () => orderRecord,
    confirm: async (title) => (asked.push(title), script.confirm ?? true),
    notify: (notice) => notices.push(notice),
    setButtonText: () => {},
  };
  const origin = freezeOrigin({
    order: orderRecord,
    lines: buildLines(orderRecord),
    readOnly: false,
    warehouseId: "wh",
    weightG: 500,
    automatic,
    profileAutoPrint: false,
    zplLabels: false,
    credential: { id: "c", carrierCode: carrier, title: "" },
    service: null,
    extraServices: [],
    produktcode: null,
    dimsMm: null,
    carton: null,
    flatBagDims: false,
    cameFromSoftFormat: false,
    parcelReason: null,
  });
  return { outcome: checkAndBook(origin, env), notices, asked, booked };
}

const DE = order({ country_code: "DE", city: "Hamburg" });
const ATTEMPT = { kind: "unsettled", attempt: {} } as PendingCheck;

describe("the label sequence up to the booking", () => {
  test("a manual GLS label: the packer confirms, then it is booked", async () => {
    const { outcome, asked, booked } = run(DE, "gls", false);
    expect(await outcome).toEqual({ kind: "label", label: RESULT, recovered: false, wholeOrder: false });
    expect(asked).toEqual(["Label erstellen?"]);
    expect(booked).toHaveLength(1);
  });

  test.each<[string, OrderRecord, string, boolean, Script, string]>([
    [
      "a country that is neither a code nor a known name",
      order({ country: "Atlantis" }),
      "gls",
      false,
      {},
      "Das Land in der Lieferadresse ist ungültig („Atlantis“)",
    ],
    ["DHL says the address is not valid", DE, "dhl", false, { valid: false }, "DHL: PLZ passt nicht zum Ort"],
    ["an automatic run while an earlier booking is unsettled", DE, "gls", true, { pending: ATTEMPT }, LABEL_TEXTS.pendingAutomatic],
    [
      "the answer to the booking was lost",
      DE,
      "gls",
      false,
      { booked: { kind: "unknown", error: new ApiError("x", 0, "OUTCOME_UNKNOWN") } },
      LABEL_TEXTS.outcomeUnknown,
    ],
    [
      "the carrier booked without label",
      DE,
      "gls",
      false,
      { booked: { kind: "unknown", error: new Error("Carrier hat Tracking erstellt, aber kein Label geliefert.") } },
      "Carrier hat Tracking erstellt",
    ],
  ])("stops with a notice: %s", async (_name, record, carrier, automatic, script, text) => {
    const { outcome, notices } = run(record, carrier, automatic, script);
    expect(await outcome).toEqual({ kind: "stopped" });
    expect(notices.map((notice) => notice.text).join("\n")).toContain(text);
  });

  test("no booking when the address is refused or the packer says no", async () => {
    for (const [record, script] of [
      [order({ country: "Atlantis" }), {}],
      [DE, { confirm: false }],
    ] as const) {
      const { outcome, booked } = run(record, "gls", false, script);
      await outcome;
      expect(booked).toEqual([]);
    }
  });

  test("a failed DHL check proves nothing: the label goes on", async () => {
    expect((await run(DE, "dhl", false, { valid: "fails" }).outcome).kind).toBe("label");
  });

  test("an unsettled booking whose label is found on the order: that label, nothing booked (also in an automatic run)", async () => {
    const shipment = { trackingNumber: "GL9" } as Shipment;
    const { outcome, booked, asked } = run(DE, "gls", true, { pending: { kind: "recovered", shipment } });
    expect(await outcome).toMatchObject({ kind: "label", label: shipment, recovered: true });
    expect(booked).toEqual([]);
    expect(asked).toEqual([]);
  });

  test("a manual retry of an unsettled booking goes on to book (the booking repeats its own key)", async () => {
    const { outcome, booked } = run(DE, "gls", false, { pending: ATTEMPT });
    expect((await outcome).kind).toBe("label");
    expect(booked).toHaveLength(1);
  });

  test("a refusal of the server ends the run with its error", async () => {
    const refusal = new ApiError("Auftrag gesperrt", 409, "ORDER_ON_HOLD");
    await expect(run(DE, "gls", false, { booked: { kind: "refused", error: refusal } }).outcome).rejects.toBe(refusal);
  });
});
