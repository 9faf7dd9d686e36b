// The station's persistent session values: the bearer token with the server address it was
// issued by, the pending two-factor token and the server address the user last signed in to.
// Inside the desktop host they live in the operating system's credential store; in a plain
// browser in page storage that ends with the tab.
import { asError } from "../error-text.js";
import { hostBridge, type HostBridge } from "../host.js";

export const KEY_TOKEN = "session-token";
export const KEY_2FA = "two-factor-token";
export const KEY_BASE = "api-base-url";
/** The address the stored tokens were issued by; a token is never sent anywhere else. */
export const KEY_TOKEN_BASE = "session-token-base-url";

/** Prefix of the store keys in page storage (browser mode). */
export const BROWSER_KEY_PREFIX = "qn:";

/** The local development server, used when no address can be learned otherwise. */
export const DEV_BASE_URL = "http://127.0.0.1:5173";

export interface SessionStore {
  /** The token, only while the current address is the one that issued it. */
  getToken(): Promise<string | null>;
  /** Binds the token to the current address. */
  setToken(token: string): Promise<void>;
  clearToken(): Promise<void>;
  getTwoFactor(): Promise<string | null>;
  setTwoFactor(token: string): Promise<void>;
  clearTwoFactor(): Promise<void>;
  /** The stored address if set, else the address configured for the installation. */
  getBaseUrl(): Promise<string>;
  /** Another address than the current one ends the stored session: it belongs to the old server. */
  setBaseUrl(url: string): Promise<void>;
  clearSession(): Promise<void>;
}

/** Raw storage underneath the store; the store applies the failure rules. */
export interface StoreBackend {
  get(key: string): Promise<string | null>;
  set(key: string, value: string): Promise<void>;
  delete(key: string): Promise<void>;
  /** Never fails. */
  configuredBaseUrl(): Promise<string>;
}

function withoutTrailingSlashes(url: string): string {
  return url.replace(/\/+$/, "");
}

export function desktopBackend(bridge: HostBridge): StoreBackend {
  return {
    async get(key) {
      const value = await bridge.invoke<string | null>("secret_get", { key });
      return typeof value === "string" ? value : null;
    },
    async set(key, value) {
      await bridge.invoke("secret_set", { key, value });
    },
    async delete(key) {
      await bridge.invoke("secret_delete", { key });
    },
    async configuredBaseUrl() {
      try {
        const url = await bridge.invoke<string>("get_api_base_url");
        if (typeof url === "string" && url.trim() !== "") return url;
      } catch {
        // The command cannot be reached: fall through to the development address.
      }
      return DEV_BASE_URL;
    },
  };
}

/**
 * Browser mode. The devserver serves the station application and the API from one origin, so the
 * page's own http(s) origin is the configured address; anything else falls back to DEV_BASE_URL.
 */
export function browserBackend(storage: Storage | null, pageOrigin: string | null): StoreBackend {
  const configured = pageOrigin && /^https?:\/\//.test(pageOrigin) ? pageOrigin : DEV_BASE_URL;
  const requireStorage = (): Storage => {
    if (!storage) throw new Error("Kein Seitenspeicher verfügbar.");
    return storage;
  };
  return {
    async get(key) {
      return requireStorage().getItem(BROWSER_KEY_PREFIX + key);
    },
    async set(key, value) {
      requireStorage().setItem(BROWSER_KEY_PREFIX + key, value);
    },
    async delete(key) {
      requireStorage().removeItem(BROWSER_KEY_PREFIX + key);
    },
    async configuredBaseUrl() {
      return configured;
    },
  };
}

/**
 * Failure rules: a failed read counts as "not set" (the user is asked to sign in), a failed write
 * reaches the caller, a failed delete is ignored (the next sign-in overwrites the item).
 */
export function createStore(backend: () => StoreBackend): SessionStore {
  const read = async (key: string): Promise<string | null> => {
    try {
      return await backend().get(key);
    } catch {
      return null;
    }
  };
  const write = async (key: string, value: string): Promise<void> => {
    try {
      await backend().set(key, value);
    } catch (reason) {
      throw asError(reason);
    }
  };
  const remove = async (key: string): Promise<void> => {
    try {
      await backend().delete(key);
    } catch {
      // Ignored on purpose, see above.
    }
  };

  const currentBaseUrl = async (): Promise<string> => {
    const stored = await read(KEY_BASE);
    if (stored !== null && stored.trim() !== "") return stored;
    return backend().configuredBaseUrl();
  };
  const clearSession = async (): Promise<void> => {
    await remove(KEY_TOKEN);
    await remove(KEY_2FA);
    await remove(KEY_TOKEN_BASE);
  };
  /**
   * A token (or two-factor token) stored for another address than the current one is dropped,
   * never handed out. One stored before addresses were recorded is bound to the address in use,
   * so an update keeps the station signed in.
   */
  const boundRead = async (key: string): Promise<string | null> => {
    const value = await read(key);
    if (value === null) return null;
    const [issuedBy, current] = await Promise.all([read(KEY_TOKEN_BASE), currentBaseUrl().then(withoutTrailingSlashes)]);
    if (issuedBy === current) return value;
    if (issuedBy === null) {
      await write(KEY_TOKEN_BASE, current);
      return value;
    }
    await clearSession();
    return null;
  };
  const boundWrite = async (key: string, value: string): Promise<void> => {
    await write(KEY_TOKEN_BASE, withoutTrailingSlashes(await currentBaseUrl()));
    await write(key, value);
  };

  return {
    getToken: () => boundRead(KEY_TOKEN),
    setToken: (token) => boundWrite(KEY_TOKEN, token),
    clearToken: () => remove(KEY_TOKEN),
    getTwoFactor: () => boundRead(KEY_2FA),
    setTwoFactor: (token) => boundWrite(KEY_2FA, token),
    clearTwoFactor: () => remove(KEY_2FA),
    getBaseUrl: currentBaseUrl,
    async setBaseUrl(url) {
      const next = withoutTrailingSlashes(url);
      if (next !== withoutTrailingSlashes(await currentBaseUrl())) await clearSession();
      await write(KEY_BASE, next);
    },
    clearSession,
  };
}

function pageStorage(): Storage | null {
  try {
    return typeof sessionStorage === "undefined" ? null : sessionStorage;
  } catch {
    return null; // Access itself throws where page storage is disabled.
  }
}

function pageOrigin(): string | null {
  return typeof location === "undefined" ? null : location.origin;
}

/** The application-wide store; the backend is chosen per call (desktop host present or not). */
export const store: SessionStore = createStore(() => {
  const bridge = hostBridge();
  return bridge ? desktopBackend(bridge) : browserBackend(pageStorage(), pageOrigin());
});
