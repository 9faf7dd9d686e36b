// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { deferred } from "../../../core/deferred.fixture.js";
import { createLifetime, type Lifetime } from "../../../core/kit/lifetime.js";
import type { OrderRecord } from "../logic/order-record.js";
import type { PackLine } from "../logic/pack-lines.js";
import { mountCustomsCard } from "./customs-card.js";
import { ok, refused, routedApi } from "./customs-api.fixture.js";
import { withVariantWeight } from "./logic/customs-lines.js";

const V1 = "3a9e1f20-7c44-4b8e-9d21-0f6a5b4c3d01";
const V2 = "3a9e1f20-7c44-4b8e-9d21-0f6a5b4c3d02";
const P1 = "7a9e1f20-7c44-4b8e-9d21-0f6a5b4c3d01";
const P2 = "7a9e1f20-7c44-4b8e-9d21-0f6a5b4c3d02";

const line = (li: Record<string, unknown>, extra: Partial<PackLine> = {}): PackLine =>
  ({ li, ordered: 1, shipped: 0, open: 1, want: 1, selected: true, packed: 0, ...extra }) as PackLine;

/** A weighed article, one without weight, one the master data does not know, and a set header. */
const LINES: PackLine[] = [
  line({ sku: "OM3-90", title: "Omega-3", variant_id: V1, product_id: P1, variant: { weight: 160 } }),
  line({ sku: "ZOLL-1", title: "Ohne Gewicht", variant_id: V2, product_id: P2, variant: { weight: 0 } }),
  line({ sku: "KL-9", title: "Fremd", variant_id: "44012345", product_id: "8012345" }),
  line({ sku: "SET-1", title: "Set" }, { isSetParent: true }),
];

let life: Lifetime;
let host: HTMLElement;
let lines: PackLine[];
const listeners = new Set<() => void>();
const setLines = (next: PackLine[]) => {
  lines = next;
  for (const listener of listeners) listener();
};

function mount(server: ReturnType<typeof routedApi>) {
  mountCustomsCard(
    host,
    {
      lifetime: life,
      order: {} as OrderRecord,
      readOnly: false,
      lines: () => lines,
      onLinesChange: (listener) => void listeners.add(listener),
      market: "CH",
      setVariantWeight: (variantId, grams) => setLines(withVariantWeight(lines, variantId, grams)),
    },
    { api: server.api, today: () => "2024-05-10", newKey: () => "key-1" },
  );
}

const settle = async () => {
  for (let i = 0; i < 10; i++) await new Promise((resolve) => setTimeout(resolve, 0));
};
const rows = () =>
  [...host.querySelectorAll(".customs-row")].map((row) => [
    row.getAttribute("data-sku"),
    row.querySelector(".customs-weight")?.textContent,
    row.querySelector(".customs-tariff")?.textContent,
  ]);
const toastTexts = () => [...document.querySelectorAll(".toast-message")].map((toast) => toast.textContent);
const rowOf = (sku: string) => host.querySelector<HTMLElement>(`.customs-row[data-sku="${sku}"]`)!;
const type = (input: HTMLInputElement, value: string) => {
  input.value = value;
  input.dispatchEvent(new Event("input"));
};

const customs = (codes: object[]) => () => ok({ tariffCodes: codes, setRule: null });

beforeEach(() => {
  document.body.replaceChildren();
  host = document.createElement("div");
  document.body.append(host);
  life = createLifetime();
  lines = LINES;
  listeners.clear();
});
afterEach(() => life.release());

describe("the customs card", () => {
  it("a row per scannable line with its weight and tariff code for the market, the status line counting lines without weight", async () => {
    const server = routedApi({
      [`GET /api/products/${P1}/customs`]: customs([{ variant_id: "", market: "ch", code: "2106.9098" }]),
      [`GET /api/products/${P2}/customs`]: customs([{ variant_id: "", market: "US", code: "9999.99" }]),
    });
    mount(server);
    expect(host.querySelector(".pack-card-title")?.textContent).toBe("ZollDrittland CH");
    expect(host.querySelector(".customs-status")?.textContent).toBe(
      "Positionsgewicht fehlt bei 2 Positionen — der Carrier weist 0 g ab. Im Artikelstamm nachtragen.",
    );
    await settle();
    expect(rows()).toEqual([
      ["OM3-90", "Gewicht 160 g", "Tarifcode CH: 2106.9098"],
      ["ZOLL-1", "Speichern", "Kein Tarifcode für CH hinterlegtSpeichern"],
      ["KL-9", "Gewicht fehlt — Artikel nicht mit dem Stamm verknüpft", "Tarifcode: Artikel nicht mit dem Stamm verknüpft"],
    ]);
  });

  it("a weight below 1 g is refused unsent; a saved weight lands on the line, the row and the status line, and scans keep a typed field", async () => {
    const server = routedApi({
      [`GET /api/products/${P1}/customs`]: customs([]),
      [`GET /api/products/${P2}/customs`]: customs([]),
      [`POST /api/product-variants/${V2}/net-weight`]: () => ok({ success: true, grams: 250 }),
    });
    mount(server);
    await settle();
    const field = rowOf("ZOLL-1").querySelector<HTMLInputElement>(".customs-weight-input")!;
    type(field, "0");
    rowOf("ZOLL-1").querySelector<HTMLButtonElement>(".customs-weight button")!.click();
    await settle();
    expect(toastTexts()).toEqual(["Gewicht in Gramm eingeben (mindestens 1 g)."]);
    expect(server.sent.some((sent) => sent.method === "POST")).toBe(false);

    type(field, "250");
    // A scan changes the counts, not what the rows show: the typed value stays.
    setLines(lines.map((entry, i) => (i === 0 ? { ...entry, packed: 1 } : entry)));
    expect(rowOf("ZOLL-1").querySelector<HTMLInputElement>(".customs-weight-input")?.value).toBe("250");
    rowOf("ZOLL-1").querySelector<HTMLButtonElement>(".customs-weight button")!.click();
    await settle();
    expect(server.sent.find((sent) => sent.method === "POST")).toMatchObject({ body: { value: 250, unit: "g", source: "Packtisch" }, key: "key-1" });
    expect(toastTexts()).toContain("Gewicht 250 g im Artikelstamm gespeichert.");
    expect(rowOf("ZOLL-1").querySelector(".customs-weight")?.textContent).toBe("Gewicht 250 g");
    expect(host.querySelector(".customs-status")?.textContent).toBe(
      "Positionsgewicht fehlt bei 1 Position — der Carrier weist 0 g ab. Im Artikelstamm nachtragen.",
    );
  });

  it("a tariff code is checked by its digits, saved for the whole product with market, source and date, and shown after a fresh load", async () => {
    let codes: object[] = [];
    const server = routedApi({
      [`GET /api/products/${P1}/customs`]: customs([]),
      [`GET /api/products/${P2}/customs`]: () => ok({ tariffCodes: codes }),
      [`PUT /api/products/${P2}/customs`]: (body) => ((codes = [{ variant_id: "", market: "CH", code: "61091000" }]), ok(body)),
    });
    lines = LINES.slice(1, 2);
    mount(server);
    await settle();
    const field = () => rowOf("ZOLL-1").querySelector<HTMLInputElement>(".customs-tariff-input")!;
    const save = () => rowOf("ZOLL-1").querySelector<HTMLButtonElement>(".customs-tariff button")!.click();
    type(field(), "6109");
    save();
    await settle();
    expect(toastTexts()).toEqual(["Tarifcode: 6–12 Ziffern (Punkte und Leerzeichen sind erlaubt)."]);
    type(field(), "6109.10.00");
    save();
    await settle();
    expect(server.sent.find((sent) => sent.method === "PUT")?.body).toEqual({
      tariff_code: { variant_id: "", market: "CH", code: "61091000", source: "Packtisch", verified_at: "2024-05-10" },
    });
    expect(toastTexts()).toContain("Tarifcode 61091000 für CH im Artikelstamm gespeichert.");
    expect(rowOf("ZOLL-1").querySelector(".customs-tariff")?.textContent).toBe("Tarifcode CH: 61091000");
    expect(server.sent.filter((sent) => sent.method === "GET" && sent.path.endsWith(`${P2}/customs`))).toHaveLength(2);
  });

  it.each([
    [404, "Tarifcode: in Quarlon pflegen"],
    [405, "Tarifcode: in Quarlon pflegen"],
    [500, "Tarifcode nicht abrufbar: Datenbank weg"],
  ])("a load error %i shows %s and is asked again on the next draw", async (status, text) => {
    const server = routedApi({ [`GET /api/products/${P1}/customs`]: () => refused(status, "Datenbank weg") });
    lines = LINES.slice(0, 1);
    mount(server);
    await settle();
    expect(rowOf("OM3-90").querySelector(".customs-tariff")?.textContent).toBe(text);
    setLines(withVariantWeight(lines, V1, 170));
    await settle();
    expect(server.sent.filter((sent) => sent.path.endsWith(`${P1}/customs`))).toHaveLength(2);
  });

  it("an answer for an order no longer open is dropped", async () => {
    const late = deferred<Response>();
    const server = routedApi({ [`GET /api/products/${P1}/customs`]: () => late.promise });
    lines = LINES.slice(0, 1);
    mount(server);
    await settle();
    life.release();
    late.resolve(ok({ tariffCodes: [{ variant_id: "", market: "CH", code: "2106.9098" }] }));
    await settle();
    expect(rowOf("OM3-90").querySelector(".customs-tariff")?.textContent).toBe("Tarifcode wird geladen …");
  });
});
