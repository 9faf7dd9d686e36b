// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Incident } from "../../../core/carriers/logic/carrier-status.js";
import { watchLeaks, type LeakWatch } from "../../../core/kit/leak-check.fixture.js";
import { createLifetime, type Lifetime } from "../../../core/kit/lifetime.js";
import { deviceStore } from "../../../core/storage/device-store.js";
import { session } from "../../../core/session/session-state.js";
import type { CarrierAdapter } from "../carriers/carrier-adapter.js";
import type { CarrierCredential, ServiceOption } from "../carriers/logic/carrier-types.js";
import { dhlProductOptions } from "../carriers/logic/dhl-products.js";
import { CARTON_STORE_KEY } from "../logic/cartons.js";
import type { OrderRecord } from "../logic/order-record.js";
import { mountMaterialCard } from "../materials/index.js";
import type { CarrierCardDeps, CarrierStatusView } from "./carrier-card-deps.js";
import { CARRIER_DEVICE_KEYS, mountCarrierCard } from "./carrier-card.js";
import type { CarrierCard, KeptCarrierChoice } from "./carrier-card-types.js";

const CARTONS = [
  { id: "karton-m", name: "Karton M", lengthMm: 300, widthMm: 200, heightMm: 150, isEnvelope: false },
  { id: "beutel", name: "Versandbeutel", lengthMm: 350, widthMm: 260, heightMm: 10, isEnvelope: true },
];
const ADDRESS = { name: "Eva Muster", address1: "Hauptstr. 1", zip: "10115", city: "Berlin", country_code: "DE" };
const DHL: CarrierCredential = { id: "dhl", carrierCode: "dhl", title: "" };
const GLS: CarrierCredential = { id: "gls-1", carrierCode: "gls", title: "GLS Lager" };
const PAKAJO: CarrierCredential = { id: "pak-1", carrierCode: "pakajo", title: "" };
const JUMINGO: CarrierCredential = { id: "jum-1", carrierCode: "jumingo", title: "" };

const capabilities = { weight: "optional", dimensions: "optional", services: false, products: false, returns: false, warehouse: true } as const;
const noLabel = () => Promise.reject(new Error("no label in this test"));

function adapters(getServices: CarrierAdapter["getServices"]): Record<string, CarrierAdapter> {
  return {
    dhl: {
      code: "dhl",
      name: "DHL",
      capabilities: { ...capabilities, products: true },
      getProducts: ({ order }) => dhlProductOptions(String((order.shipping_address as { country_code?: string }).country_code)),
      validateAddress: () => Promise.resolve({ valid: true, messages: [], provider: "dhl-parcel-de" }),
      createLabel: noLabel,
    },
    gls: { code: "gls", name: "GLS", capabilities, extraServices: [{ code: "FlexDelivery", name: "FlexDelivery", isDefault: true }], createLabel: noLabel },
    pakajo: { code: "pakajo", name: "Pakajo", capabilities: { ...capabilities, services: true }, getServices, createLabel: noLabel },
    jumingo: { code: "jumingo", name: "Jumingo", capabilities, createLabel: noLabel },
  };
}

/** A promise the test settles by hand, to answer requests in any order. */
function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => ((resolve = res), (reject = rej)));
  return { promise, resolve, reject };
}

const decision = (carrier_code: string, product: string, id = "r-test", name = "Testregel") => ({
  success: true,
  data: { carrier_code, product, matchedRule: { id, name } },
});
const incident = (carrierCode: string, state: "down" | "degraded"): Incident => ({
  id: `i-${carrierCode}`,
  carrierCode,
  state,
  message: `${carrierCode} hakt`,
  workaround: "",
  reportedAt: "",
  resolvedAt: "",
});

let host: HTMLElement;
let lifetime: Lifetime;
let leaks: LeakWatch;

interface Setup {
  accounts?: Promise<CarrierCredential[]>;
  country?: string;
  status?: CarrierStatusView;
  getServices?: CarrierAdapter["getServices"];
  restore?: KeptCarrierChoice;
}

function mount({ accounts = Promise.resolve([DHL, GLS, PAKAJO, JUMINGO]), country = "DE", status, getServices = vi.fn(), restore }: Setup = {}) {
  const decides: { body: Record<string, unknown>; answer: ReturnType<typeof deferred<unknown>> }[] = [];
  let weightG: number | null = null;
  let statusNow: CarrierStatusView = status ?? { available: true, incidents: [], states: {} };
  const statusListeners = new Set<() => void>();
  const registry = adapters(getServices);
  const deps: CarrierCardDeps = {
    loadAccounts: () => accounts,
    fallbackAccounts: () => [DHL],
    adapterFor: (code) => registry[code],
    decide: (body) => {
      const answer = deferred<unknown>();
      decides.push({ body, answer });
      return answer.promise;
    },
    mandantOf: () => Promise.resolve("org-1"),
    destinationA2: (order) => String((order.shipping_address as { country_code?: string }).country_code),
    carrierStatus: () => statusNow,
    onCarrierStatus: (listener) => (statusListeners.add(listener), () => void statusListeners.delete(listener)),
    refreshCarrierStatus: () => {},
    store: deviceStore,
  };
  const order: OrderRecord = {
    id: "order-1",
    shop_id: "shop-1",
    shipping_address: { ...ADDRESS, country_code: country },
    line_items: [{ price: "12.50", quantity: 2 }],
  };
  const context = { lifetime, order, readOnly: false, lines: () => [], onLinesChange: () => {} };
  const materialHost = document.body.appendChild(document.createElement("div"));
  const material = mountMaterialCard(materialHost, { ...context, onChange: () => {} });
  host = document.body.appendChild(document.createElement("div"));
  const onChange = vi.fn();
  const card: CarrierCard = mountCarrierCard(
    host,
    { ...context, warehouseId: "wh-1", weightG: () => weightG, material, hasLabel: () => false, onChange, restore },
    deps,
  );
  return {
    card,
    decides,
    onChange,
    weigh(grams: number) {
      weightG = grams;
      card.weightChanged();
    },
    announceStatus(next: CarrierStatusView) {
      statusNow = next;
      statusListeners.forEach((listener) => listener());
    },
  };
}

const settle = () => vi.advanceTimersByTimeAsync(0);
const tile = (code: string) => host.querySelector<HTMLButtonElement>(`.carrier-tile[data-carrier="${code}"]`)!;
const hint = () => host.querySelector<HTMLElement>(".carrier-hint")!;
const chosenCode = (card: CarrierCard) => card.choice().credential.carrierCode;
const toasts = () => [...document.querySelectorAll(".toast")].map((toast) => toast.textContent);

beforeEach(() => {
  vi.useFakeTimers();
  localStorage.clear();
  localStorage.setItem(CARTON_STORE_KEY, JSON.stringify(CARTONS));
  document.body.replaceChildren();
  session.tenant = { id: "tenant-a" };
  lifetime = createLifetime();
  leaks = watchLeaks();
});

afterEach(() => {
  try {
    lifetime.release();
    expect(leaks.leftovers(document.body)).toEqual([]);
  } finally {
    leaks.stop();
    vi.useRealTimers();
    session.tenant = null;
  }
});

describe("carrier card: a resumed pack job", () => {
  const kept = (fields: Partial<KeptCarrierChoice>): KeptCarrierChoice => ({
    service: null,
    produktcode: null,
    extraServices: [],
    extraServicesFor: null,
    cameFromSoftFormat: false,
    typedReason: null,
    ...fields,
  });
  it.each([
    [
      "DHL's product survives the warehouse's account list",
      DHL,
      kept({ service: "V01PAK", cameFromSoftFormat: true, typedReason: "Zu schwer" }),
      { service: "V01PAK" },
    ],
    ["GLS without its default extra service stays without it", GLS, kept({ extraServicesFor: "gls" }), { extraServices: [] }],
    [
      "GLS's extra services saved for another carrier give way to its defaults",
      GLS,
      kept({ extraServices: ["X"], extraServicesFor: "dhl" }),
      { extraServices: ["FlexDelivery"] },
    ],
  ])("%s", async (_name, account, restore, expected) => {
    localStorage.setItem(CARRIER_DEVICE_KEYS.credential, account.id);
    localStorage.setItem(CARRIER_DEVICE_KEYS.order, "order-1");
    const { card } = mount({ restore });
    await settle();
    expect(card.choice()).toMatchObject({ credential: account, ...expected });
    expect(card.kept()).toMatchObject({ cameFromSoftFormat: restore.cameFromSoftFormat, typedReason: restore.typedReason });
  });
});

describe("carrier card: choice and shipping profile", () => {
  it("asks the profile once the accounts are known, proposes its carrier and product with the hint and 'Vorschlag'", async () => {
    const { card, decides } = mount();
    expect(chosenCode(card)).toBe("dhl"); // drawn at once with the fallback list
    await settle();
    expect(decides).toHaveLength(1);
    expect(decides[0].body).toMatchObject({ land: "DE", order_id: "order-1", plz: "10115", warenwert_eur: 25, mandant: "org-1" });
    decides[0].answer.resolve({ success: true, data: { ...decision("jumingo", "EXPRESS", "r1", "Express").data, procurementValueEstimated: true } });
    await settle();
    expect(card.choice()).toMatchObject({ credential: JUMINGO, service: "EXPRESS" });
    expect(hint().textContent).toBe("↪ Versandprofil: Express · EK geschätzt");
    expect(tile("jumingo").textContent).toContain("Vorschlag");
    expect(tile("jumingo").getAttribute("aria-checked")).toBe("true");
  });

  it("keeps the packer's hand choice: stored for this order, no more profile requests, a pending answer dropped", async () => {
    const { card, decides, weigh } = mount();
    await settle();
    tile("gls").click();
    expect(localStorage.getItem(CARRIER_DEVICE_KEYS.credential)).toBe("gls-1");
    expect(localStorage.getItem(CARRIER_DEVICE_KEYS.order)).toBe("order-1");
    expect(card.choice()).toMatchObject({ credential: GLS, extraServices: ["FlexDelivery"] });
    decides[0].answer.resolve(decision("dhl", "V01PAK"));
    weigh(1500);
    await vi.advanceTimersByTimeAsync(600);
    expect(decides).toHaveLength(1);
    expect(card.choice()).toMatchObject({ credential: GLS, service: null });
    expect(hint().hidden).toBe(true);
  });

  it("asks nothing before the warehouse's accounts are known", async () => {
    const accounts = deferred<CarrierCredential[]>();
    const { decides, weigh } = mount({ accounts: accounts.promise });
    weigh(700);
    await vi.advanceTimersByTimeAsync(600);
    expect(decides).toHaveLength(0);
    accounts.resolve([DHL, GLS]);
    await settle();
    expect(decides).toHaveLength(1);
    expect(decides[0].body).toMatchObject({ gewicht_g: 700 });
  });

  it("drops a late answer of an older request: the newest one decides", async () => {
    const { card, decides, weigh } = mount();
    await settle();
    weigh(2000);
    await vi.advanceTimersByTimeAsync(499);
    expect(decides).toHaveLength(1); // 500 ms after the last change of the weight field
    await vi.advanceTimersByTimeAsync(1);
    expect(decides).toHaveLength(2);
    expect(decides[1].body).toMatchObject({ gewicht_g: 2000 });
    decides[1].answer.resolve(decision("dhl", "V01PAK", "r5", "Inland schwer"));
    await settle();
    decides[0].answer.resolve(decision("jumingo", "EXPRESS", "r1", "Express"));
    await settle();
    expect(card.choice()).toMatchObject({ credential: DHL, service: "V01PAK" });
    expect(hint().textContent).toBe("↪ Versandprofil: Inland schwer");
  });

  it("keeps the default when the profile fails or names a carrier without account", async () => {
    const { card, decides, weigh } = mount({ accounts: Promise.resolve([DHL, PAKAJO]) });
    await settle();
    decides[0].answer.reject(new Error("502"));
    await settle();
    expect(hint().textContent).toBe("↪ Versandprofil nicht verfügbar — Standardvorwahl aktiv");
    weigh(400);
    await vi.advanceTimersByTimeAsync(500);
    decides[1].answer.resolve(decision("gls", "PARCEL", "r9", "Paketdienst"));
    await settle();
    expect(card.choice()).toMatchObject({ credential: DHL, service: "V62KP" });
    expect(hint().textContent).toBe("↪ Versandprofil: Paketdienst (GLS nicht eingerichtet)");
  });

  it("asks again without dimensions for a bag at its flat size and takes that answer when it names the same rule", async () => {
    const { card, decides, weigh } = mount({ accounts: Promise.resolve([DHL]) });
    await settle();
    decides[0].answer.resolve(decision("dhl", "V62KP", "r3", "Inland leicht"));
    weigh(300);
    host.querySelector<HTMLButtonElement>('.choice-tile[data-value="beutel"]')!.click();
    await settle();
    expect(decides).toHaveLength(2); // the carton asks at once; the pending weight request is replaced
    expect(decides[1].body).toMatchObject({ laenge_cm: 35, breite_cm: 26, hoehe_cm: 1 });
    decides[1].answer.resolve(decision("dhl", "V62WP", "r4-fenrik", "Fenrik-Beutel"));
    await settle();
    expect(decides[2].body).not.toHaveProperty("laenge_cm");
    decides[2].answer.resolve(decision("dhl", "V62KP", "r4-fenrik", "Fenrik-Beutel"));
    await settle();
    expect(card.choice()).toMatchObject({ service: "V62KP", flatBagDims: true, carton: expect.objectContaining({ id: "beutel" }) });
    expect(host.querySelector<HTMLElement>(".material-bag-hint")!.hidden).toBe(false);
  });
  it("a bag for DHL abroad takes Warenpost International and withdraws the profile's pending questions", async () => {
    const { card, decides, weigh } = mount({ accounts: Promise.resolve([DHL]), country: "AT" });
    await settle();
    expect(card.choice().service).toBe("V53WPAK");
    weigh(300);
    host.querySelector<HTMLButtonElement>('.choice-tile[data-value="beutel"]')!.click();
    expect(card.choice().service).toBe("V66WPI");
    await vi.advanceTimersByTimeAsync(600);
    decides[0].answer.resolve(decision("dhl", "V53WPAK"));
    await settle();
    expect(decides).toHaveLength(1);
    expect(card.choice().service).toBe("V66WPI");
  });
});

describe("carrier card: disrupted carriers", () => {
  it.each([
    ["down: DHL is not preselected, GLS is, with the hint", "down", "gls", "↪ DHL ist gestört — stattdessen GLS vorgewählt"],
    ["degraded: DHL stays chosen", "degraded", "dhl", ""],
  ] as const)("%s", async (_case, state, expected, hintText) => {
    const { card } = mount({ accounts: Promise.resolve([GLS, DHL]), status: { available: true, incidents: [incident("dhl", state)], states: { dhl: state } } });
    await settle();
    expect(chosenCode(card)).toBe(expected);
    expect(hint().textContent).toBe(hintText);
    expect(tile("dhl").classList.contains(`is-${state}`)).toBe(true);
    expect(tile("dhl").textContent).toContain(state === "down" ? "gestört" : "eingeschränkt");
    expect(tile("dhl").title).toContain("DHL ist");
  });

  it("steers when the status arrives after drawing, but not after a hand choice; a click on a disrupted tile warns and still selects", async () => {
    const down = { available: true, incidents: [incident("dhl", "down")], states: { dhl: "down" as const } };
    const first = mount({ accounts: Promise.resolve([DHL, GLS]) });
    await settle();
    first.announceStatus(down);
    expect(chosenCode(first.card)).toBe("gls");
    tile("dhl").click();
    expect(chosenCode(first.card)).toBe("dhl");
    expect(toasts()).toContainEqual(expect.stringContaining("Versender gestört"));
    first.announceStatus({ ...down });
    expect(chosenCode(first.card)).toBe("dhl");
  });
});

describe("carrier card: accounts, tariffs and the Kleinpaket", () => {
  it("shows the error toast and only DHL when the accounts cannot be loaded", async () => {
    const { card } = mount({ accounts: Promise.reject(new Error("Server nicht erreichbar")) });
    await settle();
    expect(toasts()).toContainEqual(expect.stringContaining("Carrier-Zugangsdaten"));
    expect([...host.querySelectorAll<HTMLElement>(".carrier-tile")].map((item) => item.dataset.carrier)).toEqual(["dhl"]);
    expect(chosenCode(card)).toBe("dhl");
  });

  it("loads Pakajo's tariffs after weighing, chooses the cheapest, and does not retry a failure until asked", async () => {
    const tariffs: ServiceOption[] = [
      { id: "11", name: "Standard", price: 9.9, currency: "EUR" },
      { id: "12", name: "Spar", price: 6.4, currency: "EUR" },
    ];
    const getServices = vi.fn().mockRejectedValueOnce(new Error("Pakajo antwortet nicht")).mockResolvedValue(tariffs);
    const { card, decides, weigh } = mount({ country: "AT", getServices });
    await settle();
    decides[0].answer.resolve(decision("pakajo", "2", "r2", "Ausland"));
    await settle();
    expect(chosenCode(card)).toBe("pakajo");
    expect(host.textContent).toContain("Erst Ist-Gewicht erfassen — Tarife werden dann automatisch geladen.");
    expect(card.ready()).toBe(false);

    weigh(800);
    await vi.advanceTimersByTimeAsync(500);
    expect(getServices).toHaveBeenCalledTimes(1);
    expect(host.querySelector(".carrier-tariff-error")!.textContent).toBe("Pakajo antwortet nicht");
    expect(toasts()).toContainEqual(expect.stringContaining("Tarife"));
    weigh(800);
    await vi.advanceTimersByTimeAsync(500);
    expect(getServices).toHaveBeenCalledTimes(1);

    host.querySelector<HTMLButtonElement>(".carrier-tariff-reload")!.click();
    await settle();
    expect(getServices).toHaveBeenCalledTimes(2);
    expect(getServices.mock.calls[1][0]).toMatchObject({ weightG: 800, produktcode: "2", credential: PAKAJO });
    expect(card.choice().service).toBe("12");
    expect(card.ready()).toBe(true);
    expect(host.querySelector('.carrier-tariff[data-id="12"]')!.textContent).toContain("günstigste");
  });

  it("switches a too heavy Kleinpaket to DHL Paket with the toast and the reason line", async () => {
    const { card, weigh } = mount({ accounts: Promise.resolve([DHL]) });
    await settle();
    expect(card.choice()).toMatchObject({ service: "V62KP", dimsMm: { lengthMm: 340, widthMm: 240, heightMm: 70 } });
    expect(host.querySelector(".material-dims .material-label")!.textContent).toBe("Maße (mm) — DHL Kleinpaket: max 35.3×25×8 cm, max 1 kg");
    weigh(1000);
    expect(card.choice().service).toBe("V62KP");
    weigh(1001);
    expect(card.choice()).toMatchObject({ service: "V01PAK", cameFromSoftFormat: true, parcelReason: "Übergewicht (über 1 kg)" });
    expect(toasts()).toContainEqual(expect.stringContaining("Über DHL-Kleinpaket-Limit (35.3×25×8 cm / 1 kg) → automatisch auf „DHL Paket“ umgestellt."));
    expect(host.querySelector(".carrier-reason-text")!.textContent).toBe("ℹ Auf „DHL Paket“ gewechselt — Grund: Übergewicht (über 1 kg).");
    const reason = host.querySelector<HTMLInputElement>(".carrier-reason-input")!;
    reason.value = "Kunde wünscht Paket";
    reason.dispatchEvent(new Event("input"));
    expect(card.choice().parcelReason).toBe("Kunde wünscht Paket");
  });
});
