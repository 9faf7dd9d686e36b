// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from "vitest";
import type { HostBridge } from "../host.js";
import { browserBackend, createStore, desktopBackend, DEV_BASE_URL, KEY_2FA, KEY_BASE, KEY_TOKEN, KEY_TOKEN_BASE, store } from "./session-store.js";

/** A credential store behind the native commands; `failing` makes a command reject with its text. */
function fakeHost(items: Record<string, string> = {}, failing: Record<string, string> = {}, configured: string | Error = "https://wms.prod.example") {
  const values = new Map(Object.entries(items));
  const calls: string[] = [];
  const invoke = vi.fn(async (command: string, args: Record<string, unknown> = {}) => {
    calls.push(`${command} ${String(args.key ?? "")}`.trim());
    if (failing[command]) throw failing[command];
    const key = String(args.key);
    switch (command) {
      case "secret_get":
        return values.get(key) ?? null;
      case "secret_set":
        values.set(key, String(args.value));
        return null;
      case "secret_delete":
        values.delete(key);
        return null;
      case "get_api_base_url":
        if (configured instanceof Error) throw configured.message;
        return configured;
    }
    throw `unknown command ${command}`;
  });
  const bridge = { invoke } as unknown as HostBridge;
  return { values, calls, bridge, store: createStore(() => desktopBackend(bridge)) };
}

afterEach(() => {
  delete window.__QUARLON__;
  sessionStorage.clear();
});

describe("store in the desktop host", () => {
  it("reads, writes and deletes the credential store items by key", async () => {
    const host = fakeHost();
    await host.store.setToken("tok");
    await host.store.setTwoFactor("2fa");
    expect(await host.store.getToken()).toBe("tok");
    expect(await host.store.getTwoFactor()).toBe("2fa");
    expect(Object.fromEntries(host.values)).toEqual({ [KEY_TOKEN]: "tok", [KEY_2FA]: "2fa", [KEY_TOKEN_BASE]: "https://wms.prod.example" });
    await host.store.clearSession();
    expect(host.values.size).toBe(0);
    expect(host.calls.slice(-3)).toEqual([`secret_delete ${KEY_TOKEN}`, `secret_delete ${KEY_2FA}`, `secret_delete ${KEY_TOKEN_BASE}`]);
  });

  it("reads a failing store as not set, passes a failing write on and ignores a failing delete", async () => {
    const host = fakeHost({ [KEY_TOKEN]: "tok" }, { secret_get: "locked", secret_set: "Schlüsselbund gesperrt", secret_delete: "locked" });
    expect(await host.store.getToken()).toBeNull();
    await expect(host.store.setToken("x")).rejects.toThrow("Schlüsselbund gesperrt");
    await expect(host.store.clearSession()).resolves.toBeUndefined();
    expect(host.calls).toContain(`secret_delete ${KEY_2FA}`); // the second delete still runs
  });

  it("prefers the stored address over the configured one", async () => {
    const host = fakeHost({ [KEY_BASE]: "http://127.0.0.1:9000" });
    expect(await host.store.getBaseUrl()).toBe("http://127.0.0.1:9000");
  });

  it.each([
    ["nothing stored", {}, "https://wms.prod.example", "https://wms.prod.example"],
    ["a blank stored address", { [KEY_BASE]: "  " }, "https://wms.prod.example", "https://wms.prod.example"],
    ["the command unreachable", {}, new Error("unknown command"), DEV_BASE_URL],
  ])("falls back to the configured address: %s", async (_name, items: Record<string, string>, configured, expected) => {
    expect(await fakeHost(items, {}, configured).store.getBaseUrl()).toBe(expected);
  });

  it.each([
    ["the same address, written with a slash", "https://wms.prod.example/", "tok"],
    ["another address", "https://wms.other.example", null],
  ])("a session survives an address change only to %s", async (_case, address, expected) => {
    const host = fakeHost();
    await host.store.setToken("tok");
    await host.store.setTwoFactor("2fa");
    await host.store.setBaseUrl(address);
    expect(await host.store.getToken()).toBe(expected);
    expect(host.values.get(KEY_TOKEN) ?? null).toBe(expected);
    expect(host.values.has(KEY_2FA)).toBe(expected !== null);
  });

  it("never hands a token to another address than its issuer, also after a restart with another configured address", async () => {
    const first = fakeHost({}, {}, "https://wms.a.example");
    await first.store.setToken("tok-a");
    const restarted = fakeHost(Object.fromEntries(first.values), {}, "https://wms.b.example");
    expect(await restarted.store.getToken()).toBeNull();
    expect(restarted.values.has(KEY_TOKEN)).toBe(false);
    const back = fakeHost(Object.fromEntries(restarted.values), {}, "https://wms.a.example");
    expect(await back.store.getToken()).toBeNull();
  });

  it("binds a token stored before addresses were recorded to the address in use", async () => {
    const host = fakeHost({ [KEY_TOKEN]: "older" });
    expect(await host.store.getToken()).toBe("older");
    expect(host.values.get(KEY_TOKEN_BASE)).toBe("https://wms.prod.example");
  });

  it("stores the address without trailing slashes", async () => {
    const host = fakeHost();
    await host.store.setBaseUrl("https://lager.example.com//");
    expect(host.values.get(KEY_BASE)).toBe("https://lager.example.com");
    expect(await host.store.getBaseUrl()).toBe("https://lager.example.com");
  });
});

describe("store in a plain browser", () => {
  it("keeps the values in page storage under the qn: prefix", async () => {
    await store.setBaseUrl("http://127.0.0.1:5173/");
    await store.setToken("tok");
    expect(sessionStorage.getItem(`qn:${KEY_TOKEN}`)).toBe("tok");
    expect(sessionStorage.getItem(`qn:${KEY_BASE}`)).toBe("http://127.0.0.1:5173");
    await store.clearToken();
    expect(await store.getToken()).toBeNull();
  });

  it("uses the page's own origin as the configured address", async () => {
    expect(await store.getBaseUrl()).toBe(location.origin);
  });

  it.each([["quarlon://app"], ["null"], [null]])("falls back to the development address for page origin %j", async (origin) => {
    const browserStore = createStore(() => browserBackend(sessionStorage, origin));
    expect(await browserStore.getBaseUrl()).toBe(DEV_BASE_URL);
  });

  it("without page storage reads nothing and fails writes", async () => {
    const browserStore = createStore(() => browserBackend(null, null));
    expect(await browserStore.getToken()).toBeNull();
    await expect(browserStore.setToken("x")).rejects.toThrow("Kein Seitenspeicher verfügbar.");
  });

  it("switches to the credential store when the host object is present", async () => {
    const host = fakeHost({ [KEY_TOKEN]: "from-keyring" });
    window.__QUARLON__ = host.bridge;
    sessionStorage.setItem(`qn:${KEY_TOKEN}`, "from-page");
    expect(await store.getToken()).toBe("from-keyring");
  });
});
