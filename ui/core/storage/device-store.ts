// The station's per-device key-value store over the page's local storage, shared by every
// instance of the station application on this device. Storage may be unavailable or full at
// any time: a failed read counts as "not set", a failed write is reported but never thrown.
import type { Release } from "../kit/logic/release.js";

export type DeviceStoreListener = (key: string, newValue: string | null) => void;

export class DeviceStore {
  constructor(
    private readonly storage: () => Storage,
    private readonly events: () => EventTarget,
  ) {}

  /** The stored text, or null when missing or unreadable. */
  get(key: string): string | null {
    try {
      return this.storage().getItem(key);
    } catch {
      return null;
    }
  }

  /** The stored JSON value, or null when missing, unreadable or not JSON. */
  getJson<T = unknown>(key: string): T | null {
    const text = this.get(key);
    if (text === null) return null;
    try {
      return JSON.parse(text) as T;
    } catch {
      return null;
    }
  }

  /** Stores a text; returns whether it was written. */
  set(key: string, value: string): boolean {
    try {
      this.storage().setItem(key, value);
      return true;
    } catch {
      return false;
    }
  }

  /** Stores a value as JSON text; returns whether it was written. */
  setJson(key: string, value: unknown): boolean {
    let text: string;
    try {
      text = JSON.stringify(value);
    } catch {
      return false;
    }
    return this.set(key, text);
  }

  /** Removes a key; returns whether the store accepted the removal. */
  remove(key: string): boolean {
    try {
      this.storage().removeItem(key);
      return true;
    } catch {
      return false;
    }
  }

  /** All keys, or null when the store cannot be enumerated. */
  keys(): string[] | null {
    try {
      const storage = this.storage();
      const keys: string[] = [];
      for (let index = 0; index < storage.length; index++) {
        const key = storage.key(index);
        if (key !== null) keys.push(key);
      }
      return keys;
    } catch {
      return null;
    }
  }

  /** The number of keys, or null when the store cannot be read. */
  count(): number | null {
    try {
      return this.storage().length;
    } catch {
      return null;
    }
  }

  /** Calls back when another instance on this device changes a key (never for this instance's own writes). */
  subscribe(listener: DeviceStoreListener): Release {
    const onStorage = (event: Event) => {
      const { key, newValue, storageArea } = event as StorageEvent;
      if (key === null || (storageArea && storageArea !== this.storageOrNull())) return;
      listener(key, newValue);
    };
    const target = this.events();
    target.addEventListener("storage", onStorage);
    return () => target.removeEventListener("storage", onStorage);
  }

  private storageOrNull(): Storage | null {
    try {
      return this.storage();
    } catch {
      return null;
    }
  }
}

/** The station application's store. */
export const deviceStore = new DeviceStore(
  () => window.localStorage,
  () => window,
);
