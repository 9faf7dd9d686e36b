// The station in the real executable from the login card to the shell and back, against the
// simulated server: sign-in, warehouse choice, live events, restart without a new sign-in, logout.
import { beforeAll, expect, it } from "vitest";
import type { DevServer } from "../../devserver/server.js";
import { signInOnCard, useDesktopStation, visibleText } from "../support/desktop-station.js";
import type { DesktopSession } from "../support/webdriver.js";

const station = useDesktopStation();
let server: DevServer;
let desktop: DesktopSession;
beforeAll(() => {
  ({ server, desktop } = station);
});

/** Another packing station changes an order at the server. */
async function changeOrderElsewhere(): Promise<string> {
  const signIn = await fetch(`${server.url}/api/auth/sign-in/email`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify({ email: "admin@demo.quarlon.de", password: "demo1234" }),
  });
  const auth = { authorization: `Bearer ${signIn.headers.get("set-auth-token")}`, "content-type": "application/json" };
  await fetch(`${server.url}/api/auth/switch-tenant`, { method: "POST", headers: auth, body: JSON.stringify({ tenantId: await demoTenantId(auth) }) });
  const list = (await (await fetch(`${server.url}/api/orders?page=1&perPage=1`, { headers: auth })).json()) as {
    data: { orders: Array<{ id: string }> };
  };
  const id = list.data.orders[0].id;
  const patched = await fetch(`${server.url}/api/orders/${id}`, {
    method: "PATCH",
    headers: auth,
    body: JSON.stringify({ note_attributes: [{ name: "Packhinweis", value: "Glas, vorsichtig" }] }),
  });
  expect(patched.status).toBe(200);
  return id;
}

async function demoTenantId(auth: Record<string, string>): Promise<string> {
  const me = (await (await fetch(`${server.url}/api/auth/me-tenant`, { headers: auth })).json()) as {
    data: { availableTenants: Array<{ id: string; name: string }> };
  };
  return me.data.availableTenants.find((t) => t.name === "Quarlon Demo GmbH")!.id;
}

it("signs in on the login card, goes live, survives a restart and logs out", async () => {
  const baseUrl = await desktop.waitUntil<string>(
    "the login card",
    `
    const field = document.querySelector("#login input[name='baseUrl']");
    return field && !field.closest('[hidden]') ? field.value : null;`,
  );
  expect(baseUrl).toBe(server.url);

  await signInOnCard(desktop);
  expect(await desktop.waitUntil("the shell", visibleText(".tenant-badge"))).toBe("Quarlon Demo GmbH ▾");
  expect(await desktop.waitUntil("the live indicator", visibleText(".rt-indicator.on"))).toBe("Live");
  // The token went to the Secret Service, not to page storage.
  expect(await desktop.run(`return sessionStorage.getItem('qn:session-token');`)).toBeNull();

  await desktop.run(`
    const { sse } = await import('/core/events/index.js');
    window.seenOrderChanges = [];
    sse.on('order_changed', (event) => window.seenOrderChanges.push(event));
    return true;`);
  const changed = await changeOrderElsewhere();
  const seen = await desktop.waitUntil<Array<Record<string, unknown>>>(
    "the order_changed event",
    `return window.seenOrderChanges.length ? window.seenOrderChanges : null;`,
  );
  expect(JSON.stringify(seen)).toContain(changed);

  await desktop.restart();
  expect(await desktop.waitUntil("the resumed shell", visibleText(".warehouse-badge"))).toBe("Hauptlager Hamburg ▾");
  expect(await desktop.run(visibleText("#login [data-stage='login']"))).toBe(false);

  await desktop.run(`document.querySelector('.logout-button').click(); return true;`);
  await desktop.waitUntil("the login card after logout", visibleText("#login [data-stage='login']"));
  expect(await desktop.run(`return await window.__QUARLON__.invoke('secret_get', { key: 'session-token' });`)).toBeNull();
  expect(await desktop.run(`return await window.__QUARLON__.invoke('secret_get', { key: 'api-base-url' });`)).toBe(server.url);
});
