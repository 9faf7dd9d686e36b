// Start-up of the station application: title bar and sidebar state, scanner capture, then the
// stored session resumed into the shell. Sign-in itself is not built yet: without a session that
// the server confirms, a card says so.
import { api, ApiError } from "./api.js";
import { hostBridge } from "./host.js";
import { dispatchStationScan, errorToast, h, initScanner, toast } from "./kit/index.js";
import { appVersionText, createShell, initTitlebar, type ShellSession } from "./shell/index.js";
import { store } from "./store.js";

const app = document.getElementById("app")!;
const bridge = hostBridge();
if (!bridge) {
  console.warn("Browser-Modus: keine Drucker, keine Waage; Sitzung im Seitenspeicher.");
}

let loggingOut = false;

initTitlebar();
const shell = createShell({
  root: app,
  services: {
    onLogout: () => void logout(),
    // Whatever the view found, the reloaded application proves the session anew.
    onTenantBoundaryFailure: () => location.reload(),
    isSessionTransitionActive: () => loggingOut,
  },
});

initScanner((code) => {
  if (loggingOut) return;
  dispatchStationScan(code);
  toast(`Scan: ${code}`, { timeout: 1200 });
});

const resumed = await resumeSession();
if ("session" in resumed) await shell.enterApp(resumed.session);
else showSignInPending(resumed.problem);

if (!bridge) {
  toast("Das Sitzungstoken liegt im Seitenspeicher dieses Tabs, nicht im Schlüsselbund des Systems.", {
    type: "warn",
    title: "Hinweis",
    timeout: 6000,
  });
}

/** The stored token's session, when the server names its user and current tenant. */
async function resumeSession(): Promise<{ session: ShellSession } | { problem: string | null }> {
  if (!(await store.getToken())) return { problem: null };
  try {
    const answer = await api.meTenant();
    const user = answer.data?.user;
    const tenant = answer.data?.currentTenant;
    const tenantId = tenant?.id;
    if (answer.success !== true || !isObject(user) || !isObject(tenant) || typeof tenantId !== "string" || tenantId.trim() === "") {
      return { problem: null };
    }
    return { session: { user, tenant, warehouse: null } };
  } catch (error) {
    if (error instanceof ApiError && error.status === 401) {
      await store.clearSession();
      return { problem: "Token abgelehnt. Bitte erneut anmelden." };
    }
    return { problem: error instanceof Error ? error.message : String(error) };
  }
}

function showSignInPending(problem: string | null): void {
  app.append(
    h(
      "section",
      { class: "signin-pending" },
      h("h1", null, "Anmeldung"),
      h("p", null, "Die Anmeldung an der Station ist in dieser Version noch nicht verfügbar."),
      problem ? h("p", { class: "signin-pending-error", role: "alert" }, problem) : null,
    ),
    h("footer", { class: "signin-pending-footer" }, `Quarlon WMS · Packtisch · ${appVersionText()}`),
  );
}

/** Leave guard, quiesce, then the server revokes the session; a failure returns to the view. */
async function logout(): Promise<void> {
  if (loggingOut) return;
  loggingOut = true;
  try {
    if (!(await shell.requestViewLeave("logout", null))) return;
    const previousRoute = shell.route;
    shell.quiesceCurrentView("Abmeldung läuft …");
    try {
      await api.signOut();
    } catch (error) {
      shell.restoreShellInteraction();
      await shell.navigate(previousRoute, { skipLeaveGuard: true, allowSessionTransition: true });
      errorToast(error, "Abmeldung fehlgeschlagen");
      return;
    }
    location.reload();
  } finally {
    loggingOut = false;
  }
}

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}
