// Test fixture: the session handling wired to an in-memory server, credential store, device store
// and a recording shell. Server calls and shell steps go into one log, so tests can check order.
import { ApiError } from "../api/error.js";
import { DeviceStore } from "../storage/device-store.js";
import { createStore, KEY_2FA, KEY_BASE, KEY_TOKEN, type StoreBackend } from "../storage/session-store.js";
import { createWarehouseCache } from "../warehouses/warehouse-cache.js";
import type { Warehouse } from "../warehouses/warehouse-record.js";
import { afterAuth } from "./establish.js";
import type { SessionApi } from "./runtime.js";
import { createSessionController } from "./session-controller.js";
import { createSessionState } from "./session-state.js";
import type { NavigateOptions, ShellSession } from "../shell/view-contract.js";
import type { ShellPort } from "./shell-port.js";
import { createTenantReset } from "./tenant-reset.js";
import { createViewTransitionCoordinator } from "./transition-coordinator.js";

export const DEMO = { id: "t-demo", name: "Quarlon Demo GmbH", role: "admin" };
export const NORD = { id: "t-nord", name: "Nordlicht Versand GmbH", role: "owner" };
export const HH: Warehouse = { id: "hh", shipper_name: "Hauptlager Hamburg" };
export const LE: Warehouse = { id: "le", shipper_name: "Außenlager Leipzig" };
export const KI: Warehouse = { id: "ki", shipper_name: "Nordlicht Versand" };
export const USER = { email: "admin@demo.quarlon.de", name: "Sabine Hoffmann" };
export const TOTP_CODE = "123456";
export const INSTANCE_ID = "this-instance";
export const NOW = new Date("2025-03-03T09:15:00.000Z");

type Method = "signIn" | "verifyTotp" | "signOut" | "meTenant" | "switchTenant" | "warehouses";
interface Fault {
  error?: unknown;
  /** Replaces the answer. */
  answer?: unknown;
  /** The server does the work first, then the answer is lost or replaced. */
  after?: boolean;
}

export const unauthorized = () => new ApiError("Nicht autorisiert — bitte neu anmelden.", 401, "UNAUTHORIZED");

/** The simulated server: one user, tenants with roles, warehouses per tenant, one-shot faults per call. */
export class FakeServer implements SessionApi {
  memberships: Array<Record<string, unknown>> = [DEMO, NORD];
  current: string | null = null;
  user: Record<string, unknown> = USER;
  secondFactor = false;
  tokenValid = true;
  warehousesByTenant: Record<string, Warehouse[]> = { [DEMO.id]: [HH, LE], [NORD.id]: [KI] };
  private readonly faults = new Map<Method, Fault[]>();

  constructor(
    private readonly log: string[],
    private readonly values: Map<string, string>,
  ) {}

  /** The next call of `method` fails or answers differently. */
  fault(method: Method, fault: Fault): void {
    const queue = this.faults.get(method) ?? [];
    queue.push(fault);
    this.faults.set(method, queue);
  }

  private call<T>(method: Method, detail: string, work: () => T): T {
    this.log.push(`server:${method}${detail ? `:${detail}` : ""}`);
    const fault = this.faults.get(method)?.shift();
    if (fault && !fault.after && fault.error) throw fault.error;
    const result = work();
    if (fault?.error) throw fault.error;
    return fault && "answer" in fault ? (fault.answer as T) : result;
  }

  async signIn(email: string, password: string) {
    return this.call("signIn", email, () => {
      if (password !== "demo1234") throw new ApiError("E-Mail-Adresse oder Passwort ist falsch.", 401, "INVALID_EMAIL_OR_PASSWORD");
      if (this.secondFactor) {
        this.values.set(KEY_2FA, "2fa-token");
        return { twoFactor: true };
      }
      this.openSession();
      return { twoFactor: false };
    });
  }

  async verifyTotp(code: string) {
    return this.call("verifyTotp", code, () => {
      if (code !== TOTP_CODE) throw new ApiError("Code ungültig.", 401, "INVALID_TWO_FACTOR_CODE");
      this.openSession();
      this.values.delete(KEY_2FA);
      return { ok: true };
    });
  }

  async signOut() {
    return this.call("signOut", "", () => {
      this.requireToken();
      this.tokenValid = false;
      this.values.delete(KEY_TOKEN);
      this.values.delete(KEY_2FA);
      return { success: true };
    });
  }

  async meTenant() {
    return this.call("meTenant", "", () => {
      this.requireToken();
      return {
        success: true,
        data: { user: this.user, currentTenant: this.memberships.find((t) => t.id === this.current) ?? null, availableTenants: this.memberships },
      };
    });
  }

  async switchTenant(tenantId: string) {
    return this.call("switchTenant", tenantId, () => {
      this.requireToken();
      const tenant = this.memberships.find((t) => t.id === tenantId);
      if (!tenant) throw new ApiError("Kein Zugriff auf diesen Mandanten.", 403, "TENANT_FORBIDDEN");
      this.current = tenantId;
      return { success: true, data: { tenant, role: tenant.role } };
    });
  }

  async warehouses() {
    return this.call("warehouses", this.current ?? "", () => ({ success: true, data: this.warehousesByTenant[this.current ?? ""] ?? [] }));
  }

  private openSession(): void {
    this.tokenValid = true;
    this.values.set(KEY_TOKEN, "session-token");
  }

  private requireToken(): void {
    if (!this.tokenValid || !this.values.has(KEY_TOKEN)) throw unauthorized();
  }
}

export class RecordingShell implements ShellPort {
  route = "orders";
  /** What the mounted view's leave guard answers. */
  leaveAnswer: boolean | Promise<boolean> = true;
  entered: ShellSession | null = null;

  constructor(private readonly log: string[]) {}

  navigate(route: string, flags?: NavigateOptions) {
    this.log.push(`shell:navigate:${route}:${JSON.stringify(flags ?? {})}`);
    this.route = route;
    return true;
  }
  requestViewLeave(reason: string, target: string | null) {
    this.log.push(`shell:leave:${reason}:${target}`);
    return this.leaveAnswer;
  }
  quiesceCurrentView(message: string) {
    this.log.push(`shell:quiesce:${message}`);
  }
  restoreShellInteraction() {
    this.log.push("shell:restore");
  }
  enterApp(session: ShellSession) {
    this.log.push("shell:enter");
    this.entered = session;
    return Promise.resolve(true);
  }
  hideShell() {
    this.log.push("shell:hide");
  }
  renderWarehouseBadge() {
    this.log.push("shell:badge");
  }
}

function memoryStorage(values: Map<string, string>): Storage {
  return {
    getItem: (key: string) => values.get(key) ?? null,
    setItem: (key: string, value: string) => void values.set(key, value),
    removeItem: (key: string) => void values.delete(key),
  } as Storage;
}

export const BASE_URL = "https://wms.example.test";

/** A station with the session handling mounted into the document body. */
export function createTestStation() {
  const log: string[] = [];
  const credentials = new Map<string, string>();
  const device = new Map<string, string>();
  const deviceEvents = new EventTarget();
  const backend: StoreBackend = {
    get: async (key) => credentials.get(key) ?? null,
    set: async (key, value) => void credentials.set(key, value),
    delete: async (key) => void credentials.delete(key),
    configuredBaseUrl: async () => BASE_URL,
  };
  const server = new FakeServer(log, credentials);
  const shell = new RecordingShell(log);
  const deviceStore = new DeviceStore(
    () => memoryStorage(device),
    () => deviceEvents,
  );
  const warehouses = createWarehouseCache(() => server.warehouses());
  const controller = createSessionController({
    api: server,
    store: createStore(() => backend),
    deviceStore,
    session: createSessionState(),
    transitions: createViewTransitionCoordinator(),
    warehouses,
    tenantReset: createTenantReset({ deviceStore, resetWarehouseCache: () => warehouses.reset() }),
    shell,
    events: { start: () => void log.push("events:start") },
    container: document.body,
    versionText: "v1.4.0",
    reload: () => void log.push("reload"),
    instanceId: INSTANCE_ID,
    now: () => NOW,
  });
  const rt = controller.runtime;
  const card = rt.card.element;

  const input = (name: string) => card.querySelector<HTMLInputElement>(`input[name="${name}"]`)!;
  const submit = (stage: string) =>
    card.querySelector<HTMLFormElement>(`form[data-stage="${stage}"]`)!.dispatchEvent(new Event("submit", { cancelable: true }));

  return {
    log,
    credentials,
    device,
    deviceEvents,
    server,
    shell,
    controller,
    rt,
    card,
    /** The one visible stage, or null when the card is hidden. */
    stage: () => (card.hidden ? null : (card.querySelector<HTMLElement>("[data-stage]:not([hidden])")?.dataset.stage ?? null)),
    errorLine: () => {
      const line = card.querySelector<HTMLElement>(".login-error")!;
      return line.hidden ? null : line.textContent;
    },
    rows: (stage: "tenant" | "warehouse") => [...card.querySelectorAll<HTMLButtonElement>(`[data-stage="${stage}"] .choice-row`)],
    input,
    signIn(email = USER.email, password = "demo1234", baseUrl = "https://wms.example.test/") {
      input("baseUrl").value = baseUrl;
      input("email").value = email;
      input("password").value = password;
      submit("login");
    },
    verify(code: string) {
      input("code").value = code;
      submit("twofa");
    },
    /** Signs in (no second factor) and lets the flow run to its end. */
    async enterShell(tenantId = DEMO.id, savedWarehouse = "hh") {
      server.current = tenantId;
      device.set("wms-pack-warehouse", savedWarehouse);
      credentials.set(KEY_TOKEN, "session-token");
      credentials.set(KEY_BASE, BASE_URL);
      await afterAuth(rt);
      log.length = 0;
    },
  };
}

/** Lets every pending promise of the fake server and the flows settle. */
export const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

export const toastTexts = () =>
  [...document.querySelectorAll(".toast")].map((toast) =>
    [toast.querySelector(".toast-title")?.textContent, toast.querySelector(".toast-message")?.textContent].filter(Boolean).join(": "),
  );
