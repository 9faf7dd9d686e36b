// @vitest-environment happy-dom
import { beforeEach, expect, it, vi } from "vitest";
import { LEGACY_ZPL_KEY, PROFILES_KEY } from "./logic/print-profiles.js";
import { getStationProfile, onStationProfileChange, setStationProfile } from "./print-profile-store.js";

const DEFAULTS = {
  label: { printer: "", format: "zpl", size: "4x6", copies: 1, autoprint: false },
  return: { printer: "", format: "pdf", size: "a4", copies: 1, autoprint: false },
  slip: { printer: "", format: "pdf", size: "a4", copies: 1, autoprint: false },
};

beforeEach(() => localStorage.clear());

it("keeps the station's profiles in its DeviceStore under wms-printer-profiles", () => {
  localStorage.setItem(LEGACY_ZPL_KEY, "1");
  setStationProfile("slip", { printer: "HP LaserJet" });
  expect(JSON.parse(localStorage.getItem(PROFILES_KEY)!)).toEqual({ ...DEFAULTS, slip: { ...DEFAULTS.slip, printer: "HP LaserJet" } });
  expect(localStorage.getItem(LEGACY_ZPL_KEY)).toBeNull();
  expect(getStationProfile("slip").printer).toBe("HP LaserJet");
});

it("tells its listeners of every change after it is stored, until they leave", () => {
  const seen: string[] = [];
  const listener = vi.fn(() => seen.push(getStationProfile("label").printer));
  const release = onStationProfileChange(listener);
  setStationProfile("label", { printer: "Zebra_GK420d" });
  expect(seen).toEqual(["Zebra_GK420d"]);
  release();
  setStationProfile("label", { printer: "" });
  expect(listener).toHaveBeenCalledOnce();
});
