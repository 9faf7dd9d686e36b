// A burst of order changes as a packing station sees it: the devserver emits 200 "order_changed"
// events for 150 distinct orders within one second; a station-side consumer built from the real
// station modules (event stream, order loader, API client, limiter, page fetch) reloads each
// changed order like the packing queue does. Prints how many order requests reached the server
// and when the last order was loaded. Asserts nothing.   npx tsx e2e/bench/order-events.ts
import { DEMO_TENANT_ID } from "../../devserver/data/session/tenants.js";
import { DEMO_EMAILS } from "../../devserver/data/session/users.js";
import { demoId } from "../../devserver/data/ids.js";
import { startDevServer } from "../../devserver/server.js";
import { DEMO_PASSWORD } from "../../devserver/state.js";
import { api } from "../../ui/core/api/api.js";
import { entityIdOf } from "../../ui/core/events/event-types.js";
import { sse } from "../../ui/core/events/wms-events.js";
import { ORDER_BATCH_DELAY_MS, ORDER_BATCH_MAX, orderLoader } from "../../ui/core/net/order-loader.js";
import { store } from "../../ui/core/storage/session-store.js";

const EVENTS = 200;
const DISTINCT_ORDERS = 150;
const SPAN_MS = 1000;

/** Node has no page storage; the station's store keeps the server address and token in it. */
class MemoryStorage implements Storage {
  private readonly items = new Map<string, string>();
  get length() {
    return this.items.size;
  }
  clear() {
    this.items.clear();
  }
  getItem(key: string) {
    return this.items.get(key) ?? null;
  }
  key(index: number) {
    return [...this.items.keys()][index] ?? null;
  }
  removeItem(key: string) {
    this.items.delete(key);
  }
  setItem(key: string, value: string) {
    this.items.set(key, String(value));
  }
}
Object.defineProperty(globalThis, "sessionStorage", { value: new MemoryStorage(), configurable: true });

const server = await startDevServer({ port: 0 });

// The demo tenant has about forty orders; copies with their own ids make up the 150.
const demoOrders = server.state.data.orders.filter((order) => order.tenantId === DEMO_TENANT_ID);
const orderIds = Array.from({ length: DISTINCT_ORDERS }, (_, i) => {
  const source = demoOrders[i % demoOrders.length];
  const id = demoId("order", 10_000 + i);
  server.state.data.orders.push({ ...structuredClone(source), record: { ...structuredClone(source.record), id } });
  return id;
});

async function sim(path: string, method = "POST"): Promise<any> {
  const response = await fetch(server.url + "/__sim" + path, { method });
  return (await response.json()).data;
}

/** The station-side consumer: every "order_changed" reloads its order through the shared loader. */
function packingQueueConsumer() {
  let settled = 0;
  let lastLoadedAt = 0;
  let failures = 0;
  let missing = 0;
  let done: () => void = () => {};
  const allLoaded = new Promise<void>((resolve) => (done = resolve));
  const unsubscribe = sse.on("order_changed", (event) => {
    const id = entityIdOf(event);
    if (id === null) return;
    orderLoader
      .load(id)
      .then((order) => void (order === null && missing++))
      .catch(() => void failures++)
      .finally(() => {
        lastLoadedAt = performance.now();
        if (++settled === EVENTS) done();
      });
  });
  return { allLoaded, unsubscribe, last: () => lastLoadedAt, failures: () => failures, missing: () => missing };
}

async function connected(): Promise<void> {
  if (sse.status === "on") return;
  await new Promise<void>((resolve) => {
    const off = sse.on("status", (state) => {
      if (state !== "on") return;
      off();
      resolve();
    });
  });
}

const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

/** Emits event i at i × gap after the first (0 = all at once); returns when the first went out. */
async function emitBurst(gapMs: number): Promise<number> {
  const startedAt = performance.now();
  for (let i = 0; i < EVENTS; i++) {
    if (gapMs > 0) await pause(startedAt + i * gapMs - performance.now());
    server.state.emitEvent("order_changed", { entityId: orderIds[i % DISTINCT_ORDERS], action: "updated" }, { tenantId: DEMO_TENANT_ID });
  }
  return startedAt;
}

async function run(label: string, gapMs: number): Promise<void> {
  await sim("/stats/reset");
  const consumer = packingQueueConsumer();
  const emitStart = await emitBurst(gapMs);
  const emitMs = performance.now() - emitStart;
  await consumer.allLoaded;
  const stats = await sim("/stats", "GET");
  consumer.unsubscribe();
  console.log(`\n${label}`);
  console.log(`  ${EVENTS} events for ${DISTINCT_ORDERS} orders emitted within ${emitMs.toFixed(0)} ms`);
  console.log(`  order requests reaching the server: ${stats.total} (goal: 2 or fewer), refused: ${stats.refused}, most in flight: ${stats.maxInFlight}`);
  console.log(
    `  last order loaded ${(consumer.last() - emitStart).toFixed(0)} ms after the first event; failed loads: ${consumer.failures()}, orders not found: ${consumer.missing()}`,
  );
}

try {
  await store.setBaseUrl(server.url);
  await api.signIn(DEMO_EMAILS.packer, DEMO_PASSWORD);
  sse.start();
  await connected();
  console.log(`order loader: ${ORDER_BATCH_DELAY_MS} ms collection window, at most ${ORDER_BATCH_MAX} ids per request`);
  await run("all at once", 0);
  await run(`spread evenly over ${SPAN_MS} ms`, SPAN_MS / EVENTS);
} finally {
  sse.stop();
  await server.close();
}
