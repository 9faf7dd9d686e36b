// Labels created at this station, kept three days for reprints by order id. Inside the host they
// are files with an index (native label file commands); in browser mode, or when a command
// fails, they fall back to one DeviceStore entry.
import { errorText } from "../../core/error-text.js";
import { hostBridge, type HostBridge } from "../../core/host.js";
import { isRecord } from "../../core/records.js";
import { deviceStore } from "../../core/storage/device-store.js";

/** Three days. */
export const LABEL_TTL_MS = 259_200_000;
export const FALLBACK_KEY = "qn.labels";
/** Marks label data that is ZPL, so it is stored as a ZPL file and handed back as ZPL. */
export const ZPL_MIME = "application/x-zpl";

/** A shipment's label as the packing station keeps it; other members travel along in the fallback. */
export interface LabelPayload {
  trackingNumber?: string | null;
  /** Base64 of the PDF or image label. */
  labelBase64?: string | null;
  labelMime?: string | null;
  format?: string | null;
  /** Base64 of the ZPL label. */
  zpl?: string | null;
  [member: string]: unknown;
}

/** One label as the host's label store returns it. */
export interface LabelFileInfo {
  order_id: string;
  tracking_number: string | null;
  mime: string;
  format: string;
  file_name: string;
  expires_at: number;
  size_bytes: number;
  data_base64: string;
}

export interface LabelStore {
  persistLabel(orderId: string, shipment: LabelPayload): Promise<void>;
  getPersistedLabel(orderId: string): Promise<LabelPayload | null>;
  removePersistedLabel(orderId: string): Promise<void>;
  cleanupExpiredLabels(): Promise<void>;
}

export interface LabelStoreDeps {
  host?: () => HostBridge | null;
  store?: { getJson(key: string): unknown; setJson(key: string, value: unknown): unknown };
  now?: () => number;
  log?: Pick<Console, "warn" | "info">;
}

type FallbackEntries = Record<string, LabelPayload & { expiresAt?: unknown }>;

export function createLabelStore({ host = hostBridge, store = deviceStore, now = Date.now, log = console }: LabelStoreDeps = {}): LabelStore {
  const readFallback = (): FallbackEntries => {
    const value = store.getJson(FALLBACK_KEY);
    return isRecord(value) ? (value as FallbackEntries) : {};
  };
  const writeFallback = (entries: FallbackEntries) => store.setJson(FALLBACK_KEY, entries);
  const isValid = (entry: { expiresAt?: unknown } | undefined) =>
    typeof entry?.expiresAt === "number" && Number.isFinite(entry.expiresAt) && now() < entry.expiresAt;

  /** Runs the native command; null in browser mode or when it failed (after a console warning). */
  async function native<T>(command: string, args?: Record<string, unknown>): Promise<{ value: T } | null> {
    const bridge = host();
    if (!bridge) return null;
    try {
      return { value: await bridge.invoke<T>(command, args) };
    } catch (error) {
      log.warn(`label store: ${command} failed, using the device store: ${errorText(error)}`);
      return null;
    }
  }

  async function persistLabel(orderId: string, shipment: LabelPayload): Promise<void> {
    if (!orderId) return;
    if (await native("save_label_file", { orderId, ...nativeLabelData(shipment), trackingNumber: shipment.trackingNumber ?? null })) return;
    const entries = readFallback();
    entries[orderId] = { ...shipment, expiresAt: now() + LABEL_TTL_MS };
    writeFallback(entries);
  }

  async function getPersistedLabel(orderId: string): Promise<LabelPayload | null> {
    if (!orderId) return null;
    const loaded = await native<LabelFileInfo | null>("load_label_file", { orderId });
    if (loaded) return loaded.value ? payloadFromFile(loaded.value) : null;
    const entries = readFallback();
    const entry = entries[orderId];
    if (!entry) return null;
    if (isValid(entry)) return entry;
    delete entries[orderId];
    writeFallback(entries);
    return null;
  }

  async function removePersistedLabel(orderId: string): Promise<void> {
    if (!orderId) return;
    if (await native("delete_label_file", { orderId })) return;
    const entries = readFallback();
    if (!Object.hasOwn(entries, orderId)) return;
    delete entries[orderId];
    writeFallback(entries);
  }

  async function cleanupExpiredLabels(): Promise<void> {
    const cleaned = await native<number>("cleanup_label_files");
    if (cleaned) {
      if (cleaned.value > 0) log.info(`${cleaned.value} abgelaufene Labels bereinigt`);
      return;
    }
    const entries = readFallback();
    const expired = Object.keys(entries).filter((orderId) => !isValid(entries[orderId]));
    if (expired.length === 0) return;
    for (const orderId of expired) delete entries[orderId];
    writeFallback(entries);
  }

  return { persistLabel, getPersistedLabel, removePersistedLabel, cleanupExpiredLabels };
}

/**
 * The label data for the host's store: the PDF or image, or else the ZPL. A ZPL-only label (the
 * usual DHL answer for a thermal printer) is kept as a ZPL file, so it can be reprinted.
 */
function nativeLabelData(shipment: LabelPayload): { dataBase64: string; mime: string; format: string } {
  if (!shipment.labelBase64 && shipment.zpl) return { dataBase64: shipment.zpl, mime: ZPL_MIME, format: "zpl2" };
  return {
    dataBase64: shipment.labelBase64 || "",
    mime: shipment.labelMime || "application/pdf",
    format: shipment.format || "pdf",
  };
}

function payloadFromFile(file: LabelFileInfo): LabelPayload {
  const common = { trackingNumber: file.tracking_number, labelMime: file.mime, format: file.format };
  return file.mime === ZPL_MIME ? { ...common, labelBase64: null, zpl: file.data_base64 } : { ...common, labelBase64: file.data_base64 };
}

const defaultStore = createLabelStore();
export const { persistLabel, getPersistedLabel, removePersistedLabel, cleanupExpiredLabels } = defaultStore;
