// @vitest-environment happy-dom
import { beforeEach, describe, expect, it, vi } from "vitest";
import { DeviceStore, deviceStore } from "./device-store.js";

/** A storage that fails every access, as a full or forbidden store does. */
const broken = {
  getItem: () => {
    throw new Error("SecurityError");
  },
  setItem: () => {
    throw new Error("QuotaExceededError");
  },
  removeItem: () => {
    throw new Error("SecurityError");
  },
  key: () => {
    throw new Error("SecurityError");
  },
  get length(): number {
    throw new Error("SecurityError");
  },
} as unknown as Storage;

function storageEvent(key: string | null, newValue: string | null, storageArea: Storage | null = localStorage): StorageEvent {
  return new StorageEvent("storage", { key, newValue, storageArea });
}

beforeEach(() => localStorage.clear());

describe("DeviceStore over the page's local storage", () => {
  it("reads, writes, removes, counts and enumerates keys", () => {
    expect(deviceStore.get("wms-sidebar-collapsed")).toBeNull();
    expect(deviceStore.set("wms-sidebar-collapsed", "1")).toBe(true);
    expect(deviceStore.setJson("wms-scale-config", { enabled: true, port: "/dev/ttyUSB0" })).toBe(true);
    expect(deviceStore.get("wms-sidebar-collapsed")).toBe("1");
    expect(deviceStore.getJson("wms-scale-config")).toEqual({ enabled: true, port: "/dev/ttyUSB0" });
    expect(deviceStore.count()).toBe(2);
    expect(deviceStore.keys()?.sort()).toEqual(["wms-scale-config", "wms-sidebar-collapsed"]);
    expect(deviceStore.remove("wms-sidebar-collapsed")).toBe(true);
    expect(deviceStore.keys()).toEqual(["wms-scale-config"]);
  });

  it("reads a value that is no JSON as not set", () => {
    localStorage.setItem("wms-pack-session", "{kaputt");
    expect(deviceStore.getJson("wms-pack-session")).toBeNull();
    expect(deviceStore.get("wms-pack-session")).toBe("{kaputt");
  });

  it("refuses a value that cannot become JSON without throwing", () => {
    const cyclic: Record<string, unknown> = {};
    cyclic.self = cyclic;
    expect(deviceStore.setJson("x", cyclic)).toBe(false);
    expect(deviceStore.get("x")).toBeNull();
  });
});

describe("DeviceStore over a failing storage", () => {
  const store = new DeviceStore(
    () => broken,
    () => window,
  );

  it("counts a failed read as not set and ignores a failed write", () => {
    expect(store.get("k")).toBeNull();
    expect(store.getJson("k")).toBeNull();
    expect(store.set("k", "v")).toBe(false);
    expect(store.setJson("k", { a: 1 })).toBe(false);
    expect(store.remove("k")).toBe(false);
  });

  it("says that it cannot enumerate instead of claiming to be empty", () => {
    expect(store.keys()).toBeNull();
    expect(store.count()).toBeNull();
  });

  it("survives a storage getter that throws (storage switched off)", () => {
    const unavailable = new DeviceStore(
      () => {
        throw new Error("SecurityError");
      },
      () => window,
    );
    expect(unavailable.get("k")).toBeNull();
    expect(unavailable.set("k", "v")).toBe(false);
    expect(unavailable.keys()).toBeNull();
  });
});

describe("DeviceStore change notification", () => {
  it("passes on changes made by other windows with key and new value", () => {
    const listener = vi.fn();
    const unsubscribe = deviceStore.subscribe(listener);
    window.dispatchEvent(storageEvent("wms:tenant-switch-signal", '{"version":1}'));
    window.dispatchEvent(storageEvent("wms-pack-warehouse", null));
    unsubscribe();
    window.dispatchEvent(storageEvent("wms-pack-warehouse", "W2"));
    expect(listener.mock.calls).toEqual([
      ["wms:tenant-switch-signal", '{"version":1}'],
      ["wms-pack-warehouse", null],
    ]);
  });

  it("ignores other storage areas and whole-store clears", () => {
    const listener = vi.fn();
    const unsubscribe = deviceStore.subscribe(listener);
    window.dispatchEvent(storageEvent("k", "v", sessionStorage));
    window.dispatchEvent(storageEvent(null, null));
    unsubscribe();
    expect(listener).not.toHaveBeenCalled();
  });

  it("does not notify the writer of its own writes", () => {
    const listener = vi.fn();
    const unsubscribe = deviceStore.subscribe(listener);
    deviceStore.set("wms-sidebar-collapsed", "0");
    deviceStore.remove("wms-sidebar-collapsed");
    unsubscribe();
    expect(listener).not.toHaveBeenCalled();
  });
});
