// The station's own API client inside the real executable: its requests go through
// the host's HTTP transport to the simulated server, its token into the Secret Service.
import { beforeAll, expect, it } from "vitest";
import type { DevServer } from "../../devserver/server.js";
import { useDesktopStation } from "../support/desktop-station.js";
import type { DesktopSession } from "../support/webdriver.js";

const station = useDesktopStation();
let server: DevServer;
let desktop: DesktopSession;
beforeAll(() => {
  ({ server, desktop } = station);
});

it("signs in through the host transport, keeps the token in the credential store and reads the tenant", async () => {
  const result = await desktop.run<{ token: string | null; user: string; tenant: string; origin: string }>(`
    const { api } = await import('/core/api/api.js');
    const { store } = await import('/core/storage/session-store.js');
    await api.signIn('packer@demo.quarlon.de', 'demo1234');
    const token = await window.__QUARLON__.invoke('secret_get', { key: 'session-token' });
    const me = await api.meTenant();
    return { token, user: me.data.user.email, tenant: me.data.currentTenant.name, origin: await store.getBaseUrl() };`);
  expect(result.token).toMatch(/.{16,}/);
  expect(result.user).toBe("packer@demo.quarlon.de");
  expect(result.tenant).toBe("Quarlon Demo GmbH");
  expect(result.origin).toBe(server.url);
});

const sim = (path: string, body?: unknown) =>
  fetch(`${server.url}/__sim/${path}`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify(body ?? {}),
  });

it("reports a lost answer as a network error and never sends the mutation twice", async () => {
  // A first call leaves a keep-alive connection that the server then breaks.
  await desktop.run(`const { api } = await import('/core/api/api.js'); await api.meTenant(); return true;`);
  await sim("stats/reset");
  await sim("faults", { method: "POST", path: "/api/auth/sign-in/email", drop: true, times: 1 });
  const outcome = await desktop.run<string>(`
    const { api } = await import('/core/api/api.js');
    return api.signIn('packer@demo.quarlon.de', 'demo1234').then(() => 'signed in', (e) => e.message + ' [' + e.code + ']');`);
  expect(outcome).toMatch(/^Netzwerkfehler: .+ \[NETWORK\]$/);
  const stats = (await (await fetch(`${server.url}/__sim/stats`)).json()) as { data: { total: number } };
  expect(stats.data.total).toBe(1);
});

it("shows the server's refusal of a wrong password", async () => {
  const refusal = await desktop.run<string>(`
    const { api } = await import('/core/api/api.js');
    return api.signIn('packer@demo.quarlon.de', 'falsch').then(() => 'signed in', (e) => e.status + ' ' + e.message);`);
  expect(refusal).toMatch(/^401 \S/);
});
