// @vitest-environment happy-dom
import { beforeEach, describe, expect, it, vi } from "vitest";
import { DeviceStore } from "../../core/storage/device-store.js";
import { fakeHost, type CommandHandler } from "../host.fixture.js";
import { createLabelStore, FALLBACK_KEY, LABEL_TTL_MS, type LabelFileInfo } from "./label-store.js";

const T0 = Date.UTC(2027, 2, 1, 8, 0, 0);
const PDF_SHIPMENT = { trackingNumber: "00340434161094042557", labelBase64: "JVBERi0xLjQ=", labelMime: "application/pdf", format: "pdf", carrier: "dhl" };

let clock: number;
let device: DeviceStore;
let log: { warn: ReturnType<typeof vi.fn>; info: ReturnType<typeof vi.fn> };

beforeEach(() => {
  localStorage.clear();
  clock = T0;
  device = new DeviceStore(
    () => localStorage,
    () => window,
  );
  log = { warn: vi.fn(), info: vi.fn() };
});

const fallback = () => JSON.parse(localStorage.getItem(FALLBACK_KEY) ?? "null");
const browserStore = () => createLabelStore({ host: () => null, store: device, now: () => clock, log });
function hostStore(handlers: Record<string, CommandHandler>) {
  const host = fakeHost(handlers);
  return { host, labels: createLabelStore({ host: () => host.bridge, store: device, now: () => clock, log }) };
}

describe("browser mode: the DeviceStore entry", () => {
  it("keeps a label until three days later, then removes it", async () => {
    const labels = browserStore();
    await labels.persistLabel("A1", PDF_SHIPMENT);
    expect(fallback()).toEqual({ A1: { ...PDF_SHIPMENT, expiresAt: T0 + LABEL_TTL_MS } });

    clock = T0 + LABEL_TTL_MS - 1;
    expect(await labels.getPersistedLabel("A1")).toEqual({ ...PDF_SHIPMENT, expiresAt: T0 + LABEL_TTL_MS });
    clock = T0 + LABEL_TTL_MS; // expiring at exactly now is expired
    expect(await labels.getPersistedLabel("A1")).toBeNull();
    expect(fallback()).toEqual({});
  });

  it("treats an entry without a valid expiry as expired and ignores empty order ids", async () => {
    localStorage.setItem(FALLBACK_KEY, JSON.stringify({ A1: { labelBase64: "x" }, A2: { labelBase64: "y", expiresAt: "9999999999999" } }));
    const labels = browserStore();
    expect(await labels.getPersistedLabel("A1")).toBeNull();
    expect(await labels.getPersistedLabel("A2")).toBeNull();
    await labels.persistLabel("", PDF_SHIPMENT);
    expect(await labels.getPersistedLabel("")).toBeNull();
    expect(fallback()).toEqual({});
  });

  it("counts an unreadable entry list as empty", async () => {
    localStorage.setItem(FALLBACK_KEY, "{kaputt");
    const labels = browserStore();
    expect(await labels.getPersistedLabel("A1")).toBeNull();
    await labels.persistLabel("A1", PDF_SHIPMENT);
    expect(Object.keys(fallback())).toEqual(["A1"]);
  });

  it("removes one label, and on clean-up only the expired ones, writing only when something went", async () => {
    const labels = browserStore();
    await labels.persistLabel("A1", PDF_SHIPMENT);
    clock += 1000;
    await labels.persistLabel("A2", PDF_SHIPMENT);
    await labels.persistLabel("A3", PDF_SHIPMENT);
    await labels.removePersistedLabel("A3");
    expect(Object.keys(fallback())).toEqual(["A1", "A2"]);

    const writes = vi.spyOn(device, "setJson");
    await labels.cleanupExpiredLabels();
    expect(writes).not.toHaveBeenCalled();
    clock = T0 + LABEL_TTL_MS;
    await labels.cleanupExpiredLabels();
    expect(Object.keys(fallback())).toEqual(["A2"]);
    expect(writes).toHaveBeenCalledTimes(1);
  });

  it("ignores a store that cannot be written", async () => {
    const full = new DeviceStore(
      () =>
        ({
          getItem: () => null,
          setItem: () => {
            throw new Error("QuotaExceededError");
          },
        }) as unknown as Storage,
      () => window,
    );
    const labels = createLabelStore({ host: () => null, store: full, now: () => clock, log });
    await expect(labels.persistLabel("A1", PDF_SHIPMENT)).resolves.toBeUndefined();
    expect(await labels.getPersistedLabel("A1")).toBeNull();
  });
});

describe("inside the host: the label files", () => {
  const file = (info: Partial<LabelFileInfo>): LabelFileInfo => ({
    order_id: "A1",
    tracking_number: "00340434161094042557",
    mime: "application/pdf",
    format: "pdf",
    file_name: "A1.pdf",
    expires_at: T0 + LABEL_TTL_MS,
    size_bytes: 8,
    data_base64: "JVBERi0xLjQ=",
    ...info,
  });

  it("saves the PDF or image with its defaults and reads it back as a shipment label", async () => {
    const { host, labels } = hostStore({ save_label_file: () => null, load_label_file: () => file({}) });
    await labels.persistLabel("A1", PDF_SHIPMENT);
    await labels.persistLabel("A2", { labelBase64: "iVBORw0=" });
    expect(host.calls.map((call) => call.args)).toEqual([
      { orderId: "A1", dataBase64: "JVBERi0xLjQ=", mime: "application/pdf", format: "pdf", trackingNumber: "00340434161094042557" },
      { orderId: "A2", dataBase64: "iVBORw0=", mime: "application/pdf", format: "pdf", trackingNumber: null },
    ]);
    expect(await labels.getPersistedLabel("A1")).toEqual({
      trackingNumber: "00340434161094042557",
      labelBase64: "JVBERi0xLjQ=",
      labelMime: "application/pdf",
      format: "pdf",
    });
    expect(fallback()).toBeNull();
  });

  it("keeps a ZPL-only label as a ZPL file and hands it back as ZPL", async () => {
    const saved: Record<string, unknown>[] = [];
    const { labels } = hostStore({
      save_label_file: (args) => void saved.push(args!),
      load_label_file: () => file({ mime: "application/x-zpl", format: "zpl2", file_name: "A1.zpl", data_base64: "XlhBXlha" }),
    });
    await labels.persistLabel("A1", { trackingNumber: "T1", zpl: "XlhBXlha", format: "zpl2" });
    expect(saved).toEqual([{ orderId: "A1", dataBase64: "XlhBXlha", mime: "application/x-zpl", format: "zpl2", trackingNumber: "T1" }]);
    expect(await labels.getPersistedLabel("A1")).toEqual({
      trackingNumber: "00340434161094042557",
      labelBase64: null,
      zpl: "XlhBXlha",
      labelMime: "application/x-zpl",
      format: "zpl2",
    });
  });

  it("returns null for an order without label and does not consult the fallback then", async () => {
    localStorage.setItem(FALLBACK_KEY, JSON.stringify({ A1: { ...PDF_SHIPMENT, expiresAt: T0 + 1000 } }));
    const { labels } = hostStore({ load_label_file: () => null });
    expect(await labels.getPersistedLabel("A1")).toBeNull();
  });

  it("falls back to the DeviceStore, with a console warning, when a command fails", async () => {
    const broken = () => {
      throw "Index parsen: expected value at line 1 column 1";
    };
    const { labels } = hostStore({ save_label_file: broken, load_label_file: broken, delete_label_file: broken, cleanup_label_files: broken });
    await labels.persistLabel("A1", PDF_SHIPMENT);
    expect(log.warn).toHaveBeenCalledWith(expect.stringContaining("Index parsen: expected value at line 1 column 1"));
    expect(await labels.getPersistedLabel("A1")).toEqual({ ...PDF_SHIPMENT, expiresAt: T0 + LABEL_TTL_MS });
    clock = T0 + LABEL_TTL_MS;
    await labels.cleanupExpiredLabels();
    expect(fallback()).toEqual({});
    await labels.persistLabel("A2", PDF_SHIPMENT);
    await labels.removePersistedLabel("A2");
    expect(fallback()).toEqual({});
  });

  it("deletes through the host and logs how many expired labels the clean-up removed", async () => {
    let removed = 3;
    const { host, labels } = hostStore({ delete_label_file: () => null, cleanup_label_files: () => removed });
    await labels.removePersistedLabel("A1");
    await labels.cleanupExpiredLabels();
    removed = 0;
    await labels.cleanupExpiredLabels();
    expect(host.calls.map((call) => call.command)).toEqual(["delete_label_file", "cleanup_label_files", "cleanup_label_files"]);
    expect(log.info.mock.calls).toEqual([["3 abgelaufene Labels bereinigt"]]);
  });
});
