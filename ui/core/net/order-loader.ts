// Merges many single-order loads into few list requests: loads within one collection window
// become one request of up to ORDER_BATCH_MAX ids, so a burst of change events or opening a
// pack cart stays well below the server's rate limit.
import { api, type Api } from "../api/api.js";
import { ApiError } from "../api/error.js";
import type { ApiOrder } from "../api/types.js";

/** The server's limit for ids per list request. */
export const ORDER_BATCH_MAX = 100;
export const ORDER_BATCH_DELAY_MS = 150;

export interface OrderBatchLoaderOptions<T> {
  /** One list request filtered by ids. */
  fetchByIds(ids: string[]): Promise<readonly unknown[]>;
  /** One order, or null when there is none. */
  fetchOne(id: string): Promise<T | null>;
  delayMs?: number;
  maxBatch?: number;
  setTimer?: (callback: () => void, delayMs: number) => unknown;
}

export interface OrderBatchLoader<T> {
  /** The order, or null when the server has none with this id. */
  load(id: string): Promise<T | null>;
  /** All distinct ids at once, without waiting for a window (opening a pack cart). */
  loadMany(ids: readonly string[]): Promise<Map<string, T | null>>;
}

interface PendingLoad<T> {
  promise: Promise<T | null>;
  resolve(order: T | null): void;
  reject(reason: unknown): void;
}

function pendingLoad<T>(): PendingLoad<T> {
  let resolve!: (order: T | null) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T | null>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

function rowId(row: unknown): string | null {
  if (typeof row !== "object" || row === null || !("id" in row)) return null;
  const { id } = row as { id: unknown };
  return id === undefined || id === null ? null : String(id);
}

export function createOrderBatchLoader<T>({
  fetchByIds,
  fetchOne,
  delayMs = ORDER_BATCH_DELAY_MS,
  maxBatch = ORDER_BATCH_MAX,
  setTimer = (callback, delay) => setTimeout(callback, delay),
}: OrderBatchLoaderOptions<T>): OrderBatchLoader<T> {
  let pending = new Map<string, PendingLoad<T>>();
  let windowOpen = false;
  // An older server ignores the id filter and answers with its newest orders. Once seen, every
  // later chunk loads orders one by one, for the rest of the application's life.
  let idFilterUnsupported = false;

  async function fetchSingly(ids: string[]): Promise<Array<[string, T | null]>> {
    return Promise.all(ids.map(async (id): Promise<[string, T | null]> => [id, await fetchOne(id)]));
  }

  async function fetchChunk(ids: string[]): Promise<Array<[string, T | null]>> {
    if (!idFilterUnsupported) {
      const rows = await fetchByIds(ids);
      const requested = new Set(ids);
      const byId = new Map<string, T>();
      const filterHonoured = rows.every((row) => {
        const id = rowId(row);
        if (id === null || !requested.has(id)) return false;
        byId.set(id, row as T);
        return true;
      });
      if (filterHonoured) return ids.map((id) => [id, byId.get(id) ?? null]);
      idFilterUnsupported = true;
    }
    return fetchSingly(ids);
  }

  /** Consecutive chunks of at most `maxBatch`, one after the other. */
  async function fetchAll(ids: string[]): Promise<Map<string, T | null>> {
    const orders = new Map<string, T | null>();
    for (let offset = 0; offset < ids.length; offset += maxBatch) {
      for (const [id, order] of await fetchChunk(ids.slice(offset, offset + maxBatch))) orders.set(id, order);
    }
    return orders;
  }

  async function closeWindow(): Promise<void> {
    const loads = pending;
    pending = new Map();
    windowOpen = false;
    try {
      const orders = await fetchAll([...loads.keys()]);
      for (const [id, load] of loads) load.resolve(orders.get(id) ?? null);
    } catch (reason) {
      for (const load of loads.values()) load.reject(reason);
    }
  }

  return {
    load(id) {
      const key = String(id);
      const existing = pending.get(key);
      if (existing) return existing.promise;
      const load = pendingLoad<T>();
      pending.set(key, load);
      if (!windowOpen) {
        windowOpen = true;
        setTimer(() => void closeWindow(), delayMs);
      }
      return load.promise;
    },
    loadMany(ids) {
      return fetchAll([...new Set(ids.map(String))]);
    },
  };
}

/** The loader over the API client: list rows from `data.orders`, single orders from `data`, a 404 as none. */
export function createApiOrderLoader(client: Api, options: Partial<OrderBatchLoaderOptions<ApiOrder>> = {}) {
  return createOrderBatchLoader<ApiOrder>({
    async fetchByIds(ids) {
      const answer = await client.ordersByIds(ids);
      const orders = answer?.data?.orders;
      return Array.isArray(orders) ? orders : [];
    },
    async fetchOne(id) {
      try {
        const answer = await client.order(id);
        return answer?.data ?? null;
      } catch (error) {
        if (error instanceof ApiError && error.status === 404) return null;
        throw error;
      }
    },
    ...options,
  });
}

/** The application-wide loader, shared by the packing station and the shipped-orders archive. */
export const orderLoader = createApiOrderLoader(api);
