// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { closeAllModals, hasOpenModal, openModal } from "../kit/index.js";
import { buildRegistry, type Registry } from "./registry.js";
import { TEST_ROUTES as ROUTES } from "./routes.fixture.js";
import { createShell, type Shell, type ShellServices } from "./shell.js";
import type { RouteHeading, RouteParams } from "./route-info.js";
import type { LeaveGuard, View, ViewContext } from "./view-contract.js";
import { deferred } from "../deferred.fixture.js";

/** Every mount and teardown, in order, e.g. "mount orders", "teardown orders". */
let log: string[];
/** The context each view was last mounted with. */
let contexts: Map<string, ViewContext>;

function recordingView(id: string, extra: (root: HTMLElement, ctx: ViewContext) => void = () => {}): View {
  return {
    mount(root, ctx) {
      log.push(`mount ${id}`);
      contexts.set(id, ctx);
      root.appendChild(Object.assign(document.createElement("p"), { className: "view-body", textContent: id }));
      extra(root, ctx);
      return () => void log.push(`teardown ${id}`);
    },
  };
}

function registryWith(views: Record<string, View>): Registry {
  return buildRegistry(ROUTES, views);
}

/** A registry where every route has a recording view. */
function fullRegistry(overrides: Record<string, View> = {}): Registry {
  return registryWith({ ...Object.fromEntries(ROUTES.map((route) => [route.id, recordingView(route.id)])), ...overrides });
}

const SESSION = {
  user: { email: "packer@demo.quarlon.de", name: "Jonas Becker" },
  tenant: { id: "t-1", name: "Quarlon Demo GmbH", role: "member" },
  warehouse: { id: "wh-hh-0001", name: "Hauptlager Hamburg", shipper_name: "Quarlon Demo GmbH" },
};

let transitionActive: boolean;
let services: ShellServices & { realtime: { start: ReturnType<typeof vi.fn>; stop: ReturnType<typeof vi.fn> } };
let clock: number;

async function enter(registry: Registry, fragment = ""): Promise<Shell> {
  history.replaceState(null, "", fragment ? `#${fragment}` : location.pathname);
  const shell = createShell({
    root: document.getElementById("app")!,
    services,
    registry,
    defaultRoute: "orders",
    store: new Map<string, string>() as unknown as { get(key: string): string | null; set(key: string, value: string): unknown },
    now: () => clock,
  });
  await shell.enterApp(SESSION);
  return shell;
}

const content = () => document.querySelector<HTMLElement>(".content")!;
const title = () => document.querySelector(".topbar-title")!.textContent;
const subtitle = () => document.querySelector(".topbar-subtitle")!.textContent;
const activeItem = () => document.querySelector(".nav-item.is-active")?.textContent;
const toastTitles = () => Array.from(document.querySelectorAll(".toast-title"), (node) => node.textContent);
const teardowns = (id: string) => log.filter((entry) => entry === `teardown ${id}`).length;

/** A view that installs `guard` as its leave guard. */
function guardedView(id: string, guard: LeaveGuard): View {
  return recordingView(id, (_root, ctx) => ctx.setLeaveGuard(guard));
}

beforeEach(() => {
  document.body.replaceChildren(Object.assign(document.createElement("div"), { id: "app" }));
  log = [];
  contexts = new Map();
  transitionActive = false;
  clock = 1_000_000;
  services = {
    onLogout: vi.fn(),
    onTenantBoundaryFailure: vi.fn(),
    isSessionTransitionActive: () => transitionActive,
    loadIssueBoard: vi.fn(async () => ({ success: true, data: { columns: { OFFEN: [{}, {}], WARTEN: [{}], ERLEDIGT: [{}, {}, {}] } } })),
    realtime: { start: vi.fn(), stop: vi.fn() },
  };
});

afterEach(() => {
  closeAllModals();
});

describe("mount and teardown", () => {
  it("mounts the location's route on entering and tears every view down exactly once when it is left", async () => {
    const shell = await enter(fullRegistry(), "count");
    expect(shell.route).toBe("count");
    expect(await shell.navigate("produkt")).toBe(true);
    expect(await shell.navigate("count")).toBe(true);
    expect(log).toEqual(["mount count", "teardown count", "mount produkt", "teardown produkt", "mount count"]);
    expect(location.hash).toBe("#count");
    expect(title()).toBe("Inventur");
    expect(subtitle()).toBe("Platz prüfen · zählen · Korrektur buchen");
    expect(content().querySelectorAll(".view-body")).toHaveLength(1);
  });

  it.each([
    ["twice to the same route", ["orders", "orders"]],
    ["to three routes in one go", ["pack", "count", "orders"]],
  ])("keeps one view mounted and each teardown single when navigating %s without waiting", async (_case, routes) => {
    const shell = await enter(fullRegistry());
    await Promise.all(routes.map((route) => shell.navigate(route)));
    // Strictly alternating: every mounted view is torn down once, before the next mount.
    log.forEach((entry, index) => {
      if (index % 2 === 0) expect(entry).toMatch(/^mount /);
      else expect(entry).toBe(log[index - 1].replace("mount", "teardown"));
    });
    expect(log.at(-1)).toBe(`mount ${routes.at(-1)}`);
    expect(content().querySelectorAll(".view-body")).toHaveLength(1);
  });

  it("lets only the latest navigation through while an asynchronous leave guard answers", async () => {
    const answer = deferred<boolean>();
    const shell = await enter(fullRegistry({ orders: guardedView("orders", () => answer.promise) }));
    const first = shell.navigate("pack");
    const second = shell.navigate("count");
    answer.resolve(true);
    expect(await first).toBe(false);
    expect(await second).toBe(true);
    expect(log).toEqual(["mount orders", "teardown orders", "mount count"]);
  });

  it("tears a view down once when it navigates away from inside its own mount", async () => {
    const redirecting: View = {
      mount(_root, ctx) {
        log.push("mount pack");
        void ctx.navigate("count", { skipLeaveGuard: true });
        return () => void log.push("teardown pack");
      },
    };
    const shell = await enter(fullRegistry({ pack: redirecting }));
    await shell.navigate("pack");
    await shell.navigate("orders");
    expect(log).toEqual(["mount orders", "teardown orders", "mount pack", "mount count", "teardown pack", "teardown count", "mount orders"]);
  });

  it("tears an asynchronously mounting view down when its teardown arrives after it was left", async () => {
    const teardown = deferred<() => void>();
    const slow: View = {
      mount: () => {
        log.push("mount pack");
        return teardown.promise;
      },
    };
    const shell = await enter(fullRegistry({ pack: slow }));
    await shell.navigate("pack");
    await shell.navigate("count");
    expect(log).toEqual(["mount orders", "teardown orders", "mount pack", "mount count"]);
    teardown.resolve(() => log.push("teardown pack"));
    await teardown.promise;
    await Promise.resolve();
    expect(teardowns("pack")).toBe(1);
    await shell.navigate("orders");
    expect(teardowns("pack")).toBe(1);
    expect(teardowns("count")).toBe(1);
  });

  it("shows 'Modul-Fehler' for a view that fails to mount, leaves its area empty and stays usable", async () => {
    const broken: View = {
      mount(root) {
        root.append("halb gebaut");
        throw new Error("Kaputt.");
      },
    };
    const shell = await enter(fullRegistry({ count: broken }));
    expect(await shell.navigate("count")).toBe(true);
    expect(toastTitles()).toContain("Modul-Fehler");
    expect(content().querySelector(".view-root")!.textContent).toBe("");
    expect(await shell.navigate("orders")).toBe(true);
    expect(log.at(-1)).toBe("mount orders");
  });

  it("ignores a failing teardown and mounts the next view", async () => {
    const failing: View = {
      mount: () => () => {
        throw new Error("Teardown kaputt.");
      },
    };
    const shell = await enter(fullRegistry({ orders: failing }));
    expect(await shell.navigate("count")).toBe(true);
    expect(log).toEqual(["mount count"]);
  });
});

describe("leave guard", () => {
  it.each([
    ["false", false, false],
    ["a promise of false", Promise.resolve(false), false],
    ["true", true, true],
    ["nothing", undefined, true],
    ["a text", "nein", true],
    ["a promise of nothing", Promise.resolve(undefined), true],
  ])("a guard answering %s: navigation allowed %s", async (_case, answer, allowed) => {
    const shell = await enter(fullRegistry({ orders: guardedView("orders", () => answer) }));
    expect(await shell.navigate("count")).toBe(allowed);
    expect(shell.route).toBe(allowed ? "count" : "orders");
    expect(teardowns("orders")).toBe(allowed ? 1 : 0);
    if (!allowed) expect(content().querySelector(".view-body")?.textContent).toBe("orders");
  });

  it("is asked with reason and target route", async () => {
    const guard = vi.fn(() => true);
    const shell = await enter(fullRegistry({ orders: guardedView("orders", guard) }));
    await shell.navigate("count");
    expect(guard).toHaveBeenCalledWith({ reason: "navigate", targetRoute: "count" });
  });

  it.each([
    [
      "throws",
      () => {
        throw new Error("Guard kaputt.");
      },
    ],
    ["rejects", () => Promise.reject(new Error("Guard kaputt."))],
  ])("refuses with the toast 'Navigation' when the guard %s", async (_case, guard) => {
    const shell = await enter(fullRegistry({ orders: guardedView("orders", guard) }));
    expect(await shell.navigate("count")).toBe(false);
    expect(toastTitles()).toContain("Navigation");
    expect(teardowns("orders")).toBe(0);
  });

  it("is skipped on request, and removed by installing none", async () => {
    const shell = await enter(fullRegistry({ orders: guardedView("orders", () => false), count: guardedView("count", () => false) }));
    expect(await shell.navigate("count", { skipLeaveGuard: true })).toBe(true);
    contexts.get("count")!.setLeaveGuard(null);
    expect(await shell.navigate("orders")).toBe(true);
  });

  it("ignores a guard installed by a view after it was left", async () => {
    const shell = await enter(fullRegistry());
    const left = contexts.get("orders")!;
    await shell.navigate("count");
    left.setLeaveGuard(() => false);
    expect(await shell.navigate("produkt")).toBe(true);
  });

  it("answers requestViewLeave for session changes with the reason given", async () => {
    const guard = vi.fn(({ reason }: { reason: string }) => reason !== "logout");
    const shell = await enter(fullRegistry({ orders: guardedView("orders", guard) }));
    expect(await shell.requestViewLeave("logout", null)).toBe(false);
    expect(await shell.requestViewLeave("tenant-change", null)).toBe(true);
    expect(teardowns("orders")).toBe(0);
  });
});

describe("session transitions", () => {
  it("refuses navigation while a transition runs, except the transition's own return", async () => {
    const shell = await enter(fullRegistry());
    transitionActive = true;
    expect(await shell.navigate("count")).toBe(false);
    expect(await shell.navigate("pack", { params: { orderId: "o-1" } })).toBe(false);
    expect(await shell.navigate("count", { allowSessionTransition: true })).toBe(true);
  });

  it("quiesces: controls disabled before the teardown, view torn down once, dialogs closed, shell busy and inert", async () => {
    let buttonDisabledAtTeardown: boolean | null = null;
    const view: View = {
      mount(root) {
        const button = root.appendChild(document.createElement("button"));
        return () => {
          log.push("teardown orders");
          buttonDisabledAtTeardown = button.disabled;
        };
      },
    };
    const shell = await enter(fullRegistry({ orders: view }));
    openModal({ title: "Offen" });
    shell.quiesceCurrentView("Mandantenwechsel läuft …");

    expect(buttonDisabledAtTeardown).toBe(true);
    expect(teardowns("orders")).toBe(1);
    expect(hasOpenModal()).toBe(false);
    expect(services.realtime.stop).toHaveBeenCalledTimes(1);
    expect(shell.element.inert).toBe(true);
    expect(shell.element.getAttribute("aria-busy")).toBe("true");
    expect(content().textContent).toContain("Mandantenwechsel läuft …");

    shell.restoreShellInteraction();
    expect(shell.element.inert).toBe(false);
    expect(content().inert).toBe(false);
    expect(shell.element.hasAttribute("aria-busy")).toBe(false);
    await shell.navigate("orders", { skipLeaveGuard: true });
    expect(teardowns("orders")).toBe(1);
  });

  it("drops a navigation whose guard was still answering when the view was quiesced", async () => {
    const answer = deferred<boolean>();
    const shell = await enter(fullRegistry({ orders: guardedView("orders", () => answer.promise) }));
    const navigation = shell.navigate("count");
    shell.quiesceCurrentView("Abmeldung läuft …");
    answer.resolve(true);
    expect(await navigation).toBe(false);
    expect(log).toEqual(["mount orders", "teardown orders"]);
    expect(content().textContent).toContain("Abmeldung läuft …");
  });
});

describe("hand-over to the session handling", () => {
  it("hides the shell with no view mounted and refuses navigation until entered again", async () => {
    const shell = await enter(fullRegistry());
    shell.hideShell();
    expect(shell.element.hidden).toBe(true);
    expect(teardowns("orders")).toBe(1);
    expect(services.realtime.stop).toHaveBeenCalled();
    expect(await shell.navigate("count")).toBe(false);
    await shell.enterApp(SESSION);
    expect(shell.element.hidden).toBe(false);
    expect(log.at(-1)).toBe("mount orders");
  });

  it("redraws badge, menu entry and chip from the live session after a warehouse change", async () => {
    const session = { ...SESSION, warehouse: null as typeof SESSION.warehouse | null };
    history.replaceState(null, "", location.pathname);
    const shell = createShell({ root: document.getElementById("app")!, services, registry: fullRegistry(), defaultRoute: "orders", now: () => clock });
    await shell.enterApp(session);
    session.warehouse = { id: "wh-le-0002", shipper_name: "Außenlager Leipzig" } as typeof SESSION.warehouse;
    shell.renderWarehouseBadge();
    expect(document.querySelector<HTMLElement>(".warehouse-badge")!.hidden).toBe(false);
    expect(document.querySelector(".warehouse-badge")!.textContent).toBe("Außenlager Leipzig ▾");
    expect(document.querySelector(".mobile-warehouse")!.textContent).toBe("Lager wechseln · Außenlager Leipzig");
    expect(document.querySelector(".station-chip")!.textContent).toBe("Station Außenlager Leipzig · Drucker nicht eingerichtet");
    await shell.navigate("count");
    expect(contexts.get("count")!.warehouseId).toBe("wh-le-0002");
  });

  it("hands a navigation's parameters to the view it opens, and only to that one", async () => {
    const shell = await enter(fullRegistry());
    await shell.navigate("pack", { params: { orderId: "o-7" } });
    expect(contexts.get("pack")!.params).toEqual({ orderId: "o-7" });
    expect(title()).toBe("Packtisch");
    expect(activeItem()).toContain("Packtisch");
    await shell.navigate("count");
    await shell.navigate("pack");
    expect(contexts.get("pack")!.params).toEqual({});
  });
});

describe("registry and routes", () => {
  it.each([
    ["an unknown fragment opens 'orders'", { orders: true, count: true }, "gibt-es-nicht", "orders"],
    ["a route whose view is not built yet falls back to 'orders'", { orders: true, count: true }, "pack", "orders"],
    ["without 'orders' the first existing route in registry order", { vermessen: true, count: true }, "gibt-es-nicht", "count"],
  ])("%s", async (_case, present, fragment, expected) => {
    const shell = await enter(registryWith(Object.fromEntries(Object.keys(present).map((id) => [id, recordingView(id)]))), fragment);
    expect(shell.route).toBe(expected);
    expect(location.hash).toBe(`#${expected}`);
    expect(log).toEqual([`mount ${expected}`]);
  });

  it("shows an empty content area when no view exists yet", async () => {
    const shell = await enter(registryWith({}));
    expect(shell.route).toBe("orders");
    expect(content().textContent).toContain("Keine Ansicht verfügbar.");
    expect(document.querySelectorAll(".nav-item")).toHaveLength(0);
  });

  it("lists the existing views in registry order under their section headings, tabs without an item", async () => {
    await enter(fullRegistry());
    const nav = Array.from(document.querySelector(".sidebar-nav")!.children, (node) =>
      node.classList.contains("nav-section") ? `# ${node.textContent}` : (node as HTMLElement).dataset.route,
    );
    expect(nav).toEqual([
      "# Betrieb",
      "pack",
      "picking",
      "orders",
      "returns-cases",
      "returns",
      "issues",
      "# Lager & Bestand",
      "inbound",
      "transfer",
      "count",
      "produkt",
      "loadunits",
      "vermessen",
      "# Einstellungen",
      "printer",
      "scale",
      "packmittel",
    ]);
  });

  it("gives a tab whose group root is not built yet an item of its own", async () => {
    await enter(registryWith({ orders: recordingView("orders"), "transfer-refill": recordingView("transfer-refill") }));
    expect(Array.from(document.querySelectorAll<HTMLElement>(".nav-item"), (item) => item.dataset.route)).toEqual(["orders", "transfer-refill"]);
  });

  it("navigates from a sidebar item", async () => {
    const shell = await enter(fullRegistry());
    document.querySelector<HTMLButtonElement>('.nav-item[data-route="inbound"]')!.click();
    await Promise.resolve();
    expect(shell.route).toBe("inbound");
    expect(activeItem()).toContain("Wareneingang");
  });
});

describe("tabs", () => {
  it("shows the group's tabs with the current one active and highlights the group's item", async () => {
    await enter(fullRegistry(), "transfer-refill");
    const tabs = Array.from(document.querySelectorAll<HTMLElement>('[role="tablist"] [role="tab"]'));
    expect(tabs.map((tab) => tab.textContent)).toEqual(["Mit Scan (Menge/Charge)", "Ohne Scan (Artikel)", "Nachschub"]);
    expect(tabs.map((tab) => tab.getAttribute("aria-selected"))).toEqual(["false", "false", "true"]);
    expect(tabs[2].classList.contains("is-active")).toBe(true);
    expect(activeItem()).toContain("Umlagerung");
    expect(title()).toBe("Umlagerung");
    expect(subtitle()).toBe("Griffplätze auffüllen, bevor sie leer sind");
  });

  it("navigates by tab and keeps the tabs when the view clears its root", async () => {
    const clearing = recordingView("transfer-manual", (root) => root.replaceChildren());
    const shell = await enter(fullRegistry({ "transfer-manual": clearing }), "transfer");
    document.querySelectorAll<HTMLButtonElement>('[role="tab"]')[1].click();
    await Promise.resolve();
    expect(shell.route).toBe("transfer-manual");
    expect(document.querySelectorAll('[role="tab"]')).toHaveLength(3);
  });

  it("shows no tab bar for a route without a group", async () => {
    await enter(fullRegistry(), "count");
    expect(document.querySelector('[role="tablist"]')).toBeNull();
  });
});

describe("navigation counters", () => {
  it.each([
    [3.7, "3"],
    [12, "12"],
    [0, null],
    [-2, null],
    [0.5, null],
    [Number.NaN, null],
    [Number.POSITIVE_INFINITY, null],
    ["3", null],
    [undefined, null],
  ])("a count of %s shows %j (null: badge hidden)", async (count, shown) => {
    const shell = await enter(fullRegistry());
    shell.setNavCount("pack", 5);
    shell.setNavCount("pack", count);
    const badge = document.querySelector<HTMLElement>('.nav-item[data-route="pack"] .nav-count')!;
    expect(badge.hidden).toBe(shown === null);
    if (shown !== null) expect(badge.textContent).toBe(shown);
  });

  it("counts open issues on entering and at most once a minute on navigation", async () => {
    const shell = await enter(fullRegistry());
    await Promise.resolve();
    await shell.navigate("count");
    await shell.navigate("orders");
    expect(services.loadIssueBoard).toHaveBeenCalledTimes(1);
    await vi.waitFor(() => expect(document.querySelector('.nav-item[data-route="issues"] .nav-count')!.textContent).toBe("3"));
    clock += 60_000;
    await shell.navigate("count");
    expect(services.loadIssueBoard).toHaveBeenCalledTimes(2);
  });

  it("does not load the issue board while its view is not built", async () => {
    await enter(registryWith({ orders: recordingView("orders") }));
    expect(services.loadIssueBoard).not.toHaveBeenCalled();
  });
});

describe("a route's own heading for its parameters", () => {
  /** The packing table opened read-only from the shipping archive names itself after the archive. */
  const archiveHeading = (params: RouteParams): RouteHeading | null =>
    params.mode === "readonly" ? { title: "Auftrag ansehen", subtitle: "Versandarchiv · Nur lesen · Versandlabel nachdrucken", navRoute: "orders" } : null;
  const withHeading = (overrides: Record<string, View> = {}) =>
    buildRegistry(
      ROUTES.map((route) => (route.id === "pack" ? { ...route, heading: archiveHeading } : route)),
      { ...Object.fromEntries(ROUTES.map((route) => [route.id, recordingView(route.id)])), ...overrides },
    );
  const ARCHIVED = { orderId: "o-42", mode: "readonly", returnRoute: "orders" };

  it("titles the view and highlights the item the heading names, then the route's own without parameters", async () => {
    const shell = await enter(withHeading());
    expect(await shell.navigate("pack", { params: ARCHIVED })).toBe(true);
    expect(shell.route).toBe("pack");
    expect(title()).toBe("Auftrag ansehen");
    expect(subtitle()).toBe("Versandarchiv · Nur lesen · Versandlabel nachdrucken");
    expect(activeItem()).toContain("Aufträge");
    expect(contexts.get("pack")!.params).toEqual(ARCHIVED);

    await shell.navigate("pack");
    expect(contexts.get("pack")!.params).toEqual({});
    expect(title()).toBe("Packtisch");
    expect(activeItem()).toContain("Packtisch");
  });

  it("asks the leave guard once and is refused with it", async () => {
    const guard = vi.fn(() => false);
    const shell = await enter(withHeading({ orders: guardedView("orders", guard) }));
    expect(await shell.navigate("pack", { params: ARCHIVED })).toBe(false);
    expect(guard).toHaveBeenCalledTimes(1);
    expect(guard).toHaveBeenCalledWith({ reason: "navigate", targetRoute: "pack" });
    expect(shell.route).toBe("orders");
    expect(title()).toBe("Aufträge");
  });
});

describe("frame", () => {
  it("hands the view its session and starts the realtime indicator in the top bar", async () => {
    await enter(fullRegistry());
    const ctx = contexts.get("orders")!;
    expect(ctx.tenant).toBe(SESSION.tenant);
    expect(ctx.user).toBe(SESSION.user);
    expect(ctx.warehouseId).toBe("wh-hh-0001");
    expect(services.realtime.start).toHaveBeenCalledWith(document.querySelector(".realtime-slot"));
    expect(document.querySelector(".realtime-slot")!.getAttribute("title")).toBe("Realtime-Verbindung");
  });

  it("names station and printer in the chip, which opens the printer settings", async () => {
    services.labelPrinter = () => "Zebra GK420d";
    const shell = await enter(fullRegistry());
    const chip = document.querySelector<HTMLButtonElement>(".station-chip")!;
    expect(chip.textContent).toBe("Station Hauptlager Hamburg · Drucker Zebra GK420d");
    expect(chip.title).toBe("Druckeinstellungen öffnen");
    chip.click();
    await Promise.resolve();
    expect(shell.route).toBe("printer");
  });

  it("leaves the station out without a warehouse and counts an unreadable profile as no printer", async () => {
    services.labelPrinter = () => {
      throw new Error("Speicher kaputt.");
    };
    history.replaceState(null, "", location.pathname);
    const shell = createShell({ root: document.getElementById("app")!, services, registry: fullRegistry(), defaultRoute: "orders", now: () => clock });
    await shell.enterApp({ ...SESSION, warehouse: null });
    expect(document.querySelector(".station-chip")!.textContent).toBe("Drucker nicht eingerichtet");
    expect(contexts.get("orders")!.warehouseId).toBe("");
    expect(document.querySelector<HTMLElement>(".warehouse-badge")!.hidden).toBe(true);
  });

  it("shows tenant, user and version in the sidebar foot; logout calls the session handling", async () => {
    await enter(fullRegistry());
    expect(document.querySelector(".tenant-badge")!.textContent).toBe("Quarlon Demo GmbH ▾");
    // The warehouse goes by the same name in the sidebar as in the station chip of the top bar.
    expect(document.querySelector(".warehouse-badge")!.textContent).toBe("Hauptlager Hamburg ▾");
    expect(document.querySelector(".station-chip b")!.textContent).toBe("Hauptlager Hamburg");
    expect(document.querySelector(".user-badge")!.textContent).toBe("packer@demo.quarlon.de");
    expect(document.querySelector(".version-label")!.textContent).toBe("Browser-Modus");
    document.querySelector<HTMLButtonElement>(".logout-button")!.click();
    expect(services.onLogout).toHaveBeenCalledTimes(1);
  });
});

describe("mobile menu", () => {
  it("shows role, tenant and warehouse; Escape closes it and returns focus to its button", async () => {
    await enter(fullRegistry());
    const button = document.querySelector<HTMLButtonElement>(".mobile-menu-button")!;
    const menu = document.querySelector<HTMLElement>(".mobile-menu")!;
    expect(button.getAttribute("aria-label")).toBe("Mobilmenü öffnen");
    button.click();
    expect(menu.hidden).toBe(false);
    expect(menu.getAttribute("aria-label")).toBe("Mobiles Stationsmenü");
    expect(button.getAttribute("aria-label")).toBe("Mobilmenü schließen");
    expect(Array.from(menu.children, (node) => node.textContent)).toEqual([
      "Rolle: Mitglied",
      "Mandant wechseln · Quarlon Demo GmbH",
      "Lager wechseln · Hauptlager Hamburg",
      "Abmelden",
    ]);
    menu.querySelector<HTMLButtonElement>(".mobile-logout")!.focus();
    document.activeElement!.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true }));
    expect(menu.hidden).toBe(true);
    expect(document.activeElement).toBe(button);
  });

  it("closes before a choice runs and on every navigation", async () => {
    const shell = await enter(fullRegistry());
    const button = document.querySelector<HTMLButtonElement>(".mobile-menu-button")!;
    const menu = document.querySelector<HTMLElement>(".mobile-menu")!;
    let hiddenWhenCalled: boolean | null = null;
    services.onLogout = vi.fn(() => {
      hiddenWhenCalled = menu.hidden;
    });
    button.click();
    menu.querySelector<HTMLButtonElement>(".mobile-logout")!.click();
    expect(hiddenWhenCalled).toBe(true);
    button.click();
    await shell.navigate("count");
    expect(menu.hidden).toBe(true);
  });
});
