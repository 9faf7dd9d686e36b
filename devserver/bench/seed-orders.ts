// Load-test figures of the simulated server: building 10,000 synthetic open orders, and paging
// through them as the packing queue does (100 per page). Prints figures, asserts nothing.
//   npx tsx devserver/bench/seed-orders.ts [count]
import { DEMO_EMAILS } from "../data/session/users.js";
import { startDevServer } from "../server.js";
import { DEMO_PASSWORD } from "../state.js";

const count = Number(process.argv[2] ?? 10_000);
const server = await startDevServer({ port: 0, rateLimit: { maxStarts: 1_000_000, maxInFlight: 1_000 } });
try {
  const post = (path: string, body: unknown, headers: Record<string, string> = {}) =>
    fetch(server.url + path, { method: "POST", headers: { "content-type": "application/json", ...headers }, body: JSON.stringify(body) });

  // CPU time beside wall time: on a busy machine the wall clock mostly measures the neighbours.
  const cpuMs = (since: NodeJS.CpuUsage) => {
    const { user, system } = process.cpuUsage(since);
    return ((user + system) / 1000).toFixed(0);
  };
  let started = performance.now();
  let cpu = process.cpuUsage();
  const seeded = (await (await post("/__sim/orders/seed", { count, replace: true })).json()).data;
  console.log(`seed ${count} orders: ${(performance.now() - started).toFixed(0)} ms round trip (${cpuMs(cpu)} ms CPU), ${seeded.buildMs} ms building`);

  const token = (await post("/api/auth/sign-in/email", { email: DEMO_EMAILS.packer, password: DEMO_PASSWORD })).headers.get("set-auth-token")!;
  started = performance.now();
  cpu = process.cpuUsage();
  let rows = 0;
  let bytes = 0;
  let requests = 0;
  for (let page = 1; ; page++) {
    const answer = await fetch(`${server.url}/api/orders?status=PENDING&hasShippingAddress=true&perPage=100&sortDir=desc&page=${page}`, {
      headers: { authorization: `Bearer ${token}` },
    });
    const text = await answer.text();
    requests++;
    bytes += text.length;
    const got = JSON.parse(text).data.orders.length;
    rows += got;
    if (got < 100) break;
  }
  const ms = performance.now() - started;
  console.log(
    `page through ${rows} open orders: ${requests} requests, ${ms.toFixed(0)} ms (${(ms / requests).toFixed(1)} ms per page), ${(bytes / 1e6).toFixed(1)} MB`,
  );
  console.log(`heap used: ${(process.memoryUsage().heapUsed / 1e6).toFixed(0)} MB`);
} finally {
  await server.close();
}
