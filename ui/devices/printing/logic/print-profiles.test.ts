import { describe, expect, it } from "vitest";
import {
  emptyProfile,
  getProfile,
  LEGACY_AUTOPRINT_KEY,
  LEGACY_PRINTER_KEY,
  LEGACY_ZPL_KEY,
  loadProfiles,
  normalizeProfile,
  PROFILES_KEY,
  saveProfiles,
  setProfile,
  type ProfileStore,
} from "./print-profiles.js";

const DEFAULTS = {
  label: { printer: "", format: "zpl", size: "4x6", copies: 1, autoprint: false },
  return: { printer: "", format: "pdf", size: "a4", copies: 1, autoprint: false },
  slip: { printer: "", format: "pdf", size: "a4", copies: 1, autoprint: false },
};

/** A store over a map that records every write. */
function memoryStore(initial: Record<string, string> = {}) {
  const values = new Map(Object.entries(initial));
  const writes: string[] = [];
  const store: ProfileStore = {
    get: (key) => values.get(key) ?? null,
    set: (key, value) => {
      writes.push(key);
      values.set(key, value);
    },
    remove: (key) => values.delete(key),
  };
  return { store, values, writes, stored: () => JSON.parse(values.get(PROFILES_KEY) ?? "null") };
}

const failing: ProfileStore = {
  get: () => {
    throw new Error("SecurityError");
  },
  set: () => {
    throw new Error("QuotaExceededError");
  },
  remove: () => {
    throw new Error("SecurityError");
  },
};

describe("loading profiles", () => {
  it("gives a fresh station the defaults and writes nothing", () => {
    const { store, writes } = memoryStore();
    expect(loadProfiles(store)).toEqual(DEFAULTS);
    expect(writes).toEqual([]);
  });

  it("gives the defaults when the store cannot be used at all", () => {
    expect(loadProfiles(failing)).toEqual(DEFAULTS);
    expect(() => saveProfiles(DEFAULTS, failing)).not.toThrow();
    expect(setProfile("label", { printer: "Zebra" }, failing)).toEqual({ ...DEFAULTS.label, printer: "Zebra" });
  });

  it.each(["[]", "x", "null", "42", '"text"'])("gives the defaults for the stored text %s", (text) => {
    expect(loadProfiles(memoryStore({ [PROFILES_KEY]: text }).store)).toEqual(DEFAULTS);
  });

  it("normalises each stored role and fills a missing one with its defaults", () => {
    const { store } = memoryStore({
      [PROFILES_KEY]: JSON.stringify({ label: { printer: "Zebra", format: "xyz", size: "a5", copies: "2.9", autoprint: 1 }, return: { printer: 7 } }),
    });
    expect(loadProfiles(store)).toEqual({
      label: { printer: "Zebra", format: "zpl", size: "4x6", copies: 2, autoprint: true },
      return: DEFAULTS.return,
      slip: DEFAULTS.slip,
    });
  });
});

describe("normalising a profile", () => {
  it.each([
    [-3, 1],
    [0, 1],
    ["abc", 1],
    [null, 1],
    [0.5, 1],
    ["2.9", 2],
    [3, 3],
    [Infinity, 1],
  ])("stores copies %j as %d", (copies, expected) => {
    expect(normalizeProfile("slip", { copies }).copies).toBe(expected);
  });

  it("gives an unknown role PDF on A4 without printer", () => {
    expect(emptyProfile("invoice")).toEqual({ printer: "", format: "pdf", size: "a4", copies: 1, autoprint: false });
    expect(normalizeProfile("invoice", { format: "zpl", size: "100x70" })).toEqual({ printer: "", format: "zpl", size: "100x70", copies: 1, autoprint: false });
  });
});

describe("migration of the former single-printer setting", () => {
  it.each([
    ["only the ZPL flag", { [LEGACY_ZPL_KEY]: "1" }, { printer: "", format: "zpl", autoprint: false }],
    ["printer without ZPL flag", { [LEGACY_PRINTER_KEY]: "Zebra GK420d" }, { printer: "Zebra GK420d", format: "pdf", autoprint: false }],
    ["all three", { [LEGACY_PRINTER_KEY]: "Zebra", [LEGACY_ZPL_KEY]: "1", [LEGACY_AUTOPRINT_KEY]: "1" }, { printer: "Zebra", format: "zpl", autoprint: true }],
    ["flags other than 1", { [LEGACY_ZPL_KEY]: "true", [LEGACY_AUTOPRINT_KEY]: "0" }, { printer: "", format: "pdf", autoprint: false }],
  ])("seeds the label profile from %s, removes the old keys and saves", (_case, legacy, label) => {
    const { store, values, stored } = memoryStore(legacy);
    const expected = { ...DEFAULTS, label: { ...DEFAULTS.label, ...label } };
    expect(loadProfiles(store)).toEqual(expected);
    expect(stored()).toEqual(expected);
    expect([...values.keys()]).toEqual([PROFILES_KEY]);
  });

  it("runs only while no profiles are stored", () => {
    const { store, values } = memoryStore({ [PROFILES_KEY]: JSON.stringify(DEFAULTS), [LEGACY_PRINTER_KEY]: "Alt" });
    expect(loadProfiles(store).label.printer).toBe("");
    expect(values.get(LEGACY_PRINTER_KEY)).toBe("Alt");
  });
});

describe("changing profiles", () => {
  it("merges a patch over one role, saves all roles normalised and reads it back afresh", () => {
    const { store, stored } = memoryStore();
    expect(setProfile("return", { printer: "Brother", copies: 0, size: "a5" as never }, store)).toEqual({ ...DEFAULTS.return, printer: "Brother" });
    expect(setProfile("label", { copies: 3 }, store)).toEqual({ ...DEFAULTS.label, copies: 3 });
    expect(stored()).toEqual({ ...DEFAULTS, return: { ...DEFAULTS.return, printer: "Brother" }, label: { ...DEFAULTS.label, copies: 3 } });
    expect(getProfile("return", store).printer).toBe("Brother");
  });

  it("ignores a non-object when saving", () => {
    const { store, writes } = memoryStore();
    saveProfiles("label", store);
    saveProfiles(null, store);
    expect(writes).toEqual([]);
  });

  it("keeps an unknown role out of the store", () => {
    const { store, writes } = memoryStore();
    expect(setProfile("invoice", { printer: "P" }, store).printer).toBe("P");
    expect(getProfile("invoice", store).printer).toBe("");
    expect(writes).toEqual([]);
  });
});
