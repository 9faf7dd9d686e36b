import { describe, expect, it, vi } from "vitest";
import { ApiError } from "../api/error.js";
import { CARRIER_STATUS_INTERVAL_MS, createCarrierStatusStore, type CarrierStatusState } from "./carrier-status-state.js";

const ANSWER = {
  success: true,
  data: {
    incidents: [{ id: "1", carrierCode: "gls", state: "down", message: "Portal weg", reportedAt: "t", resolvedAt: "" }],
    states: { gls: "down" },
  },
};

function setup() {
  let time = 1_000_000;
  const load = vi.fn<() => Promise<unknown>>(async () => ANSWER);
  const store = createCarrierStatusStore({ load, now: () => time });
  const seen: CarrierStatusState[] = [];
  store.subscribe((state) => seen.push(state));
  return { store, load, seen, advance: (ms: number) => (time += ms), now: () => time };
}

describe("carrier status store", () => {
  it("starts switched off and becomes available with the loaded incidents", async () => {
    const { store, seen, now } = setup();
    expect(store.current()).toMatchObject({ available: false, incidents: [], loadedAt: null });
    const state = await store.refresh();
    expect(state).toMatchObject({ available: true, states: { gls: "down" }, loadedAt: now() });
    expect(state.incidents.map((incident) => incident.carrierCode)).toEqual(["gls"]);
    expect(seen).toEqual([state]);
  });

  it("loads at most every 30 s unless forced; the cached state comes back without a request", async () => {
    const { store, load, advance, seen } = setup();
    await store.refresh();
    advance(10_000);
    await store.refresh();
    expect(load).toHaveBeenCalledTimes(1);
    expect(seen).toHaveLength(1);
    await store.refresh(true);
    expect(load).toHaveBeenCalledTimes(2);
    advance(CARRIER_STATUS_INTERVAL_MS);
    await store.refresh();
    expect(load).toHaveBeenCalledTimes(3);
  });

  it("joins a load in flight instead of sending a second one", async () => {
    const { store, load } = setup();
    const [a, b] = [store.refresh(), store.refresh()];
    expect(await a).toBe(await b);
    expect(load).toHaveBeenCalledTimes(1);
  });

  it.each([
    ["404", new ApiError("Unbekannte Route", 404)],
    ["405", new ApiError("Methode nicht erlaubt", 405)],
    ["an id parsed from the path", new ApiError("invalid input syntax for type uuid", 400)],
  ])("a server without the route (%s) switches the feature off and marks nothing", async (_name, error) => {
    const { store, load, seen } = setup();
    await store.refresh();
    load.mockRejectedValueOnce(error);
    const state = await store.refresh(true);
    expect(state).toMatchObject({ available: false, incidents: [], states: {} });
    expect(seen.at(-1)).toBe(state);
  });

  it("any other failure keeps the previous state and still tells the listeners", async () => {
    const { store, load, seen } = setup();
    const loaded = await store.refresh();
    load.mockRejectedValueOnce(new ApiError("Serverfehler", 500));
    const warnings = vi.spyOn(console, "warn").mockImplementation(() => {});
    const kept = await store.refresh(true);
    warnings.mockRestore();
    expect(kept).toBe(loaded);
    expect(seen).toEqual([loaded, loaded]);
  });

  it("a failing listener does not stop the others; an unsubscribed one hears nothing", async () => {
    const { store, seen } = setup();
    const quiet = vi.fn();
    const errors = vi.spyOn(console, "error").mockImplementation(() => {});
    store.subscribe(() => {
      throw new Error("broken listener");
    });
    const after = vi.fn();
    store.subscribe(after);
    store.subscribe(quiet)();
    await store.refresh();
    expect(seen).toHaveLength(1);
    expect(after).toHaveBeenCalledTimes(1);
    expect(quiet).not.toHaveBeenCalled();
    errors.mockRestore();
  });

  it("an older load answering after a forced newer one does not overwrite it", async () => {
    const { store, load } = setup();
    let answerOld!: (value: unknown) => void;
    load.mockImplementationOnce(() => new Promise((resolve) => (answerOld = resolve)));
    const old = store.refresh();
    const fresh = await store.refresh(true);
    answerOld({ success: true, data: { incidents: [], states: {} } });
    await old;
    expect(store.current()).toBe(fresh);
    expect(store.current().states).toEqual({ gls: "down" });
  });
});
