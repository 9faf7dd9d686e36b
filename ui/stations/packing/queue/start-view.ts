// The start view of the packing table ("Packtisch"): every order that may be packed here in one
// list without pages, kept current by events, with the scan card beside it. The list state
// outlives the mount, so coming back from an order shows the list where the packer left it.
import type { Api } from "../../../core/api/api.js";
import { sse, watchMissedEvents, entityIdOf, type StatusSource } from "../../../core/events/index.js";
import type { WmsEventMap } from "../../../core/events/event-types.js";
import { empty, errorToast, h, loading, toast } from "../../../core/kit/index.js";
import { createLifetime, type Lifetime, type Release } from "../../../core/kit/lifetime.js";
import { orderLoader } from "../../../core/net/order-loader.js";
import { onStationScan } from "../../../core/scanner/scan-events.js";
import type { ViewContext } from "../../../core/shell/view-contract.js";
import { whOrg } from "../../../core/warehouses/warehouse-record.js";
import { api as defaultApi } from "../../../core/api/api.js";
import { openReleaseDialog } from "../holds/index.js";
import { WAREHOUSE_OFFER_PARAM } from "../stock/index.js";
import { lastLabelCard } from "../label-output/index.js";
import { manualLabelCard } from "../manual-label/index.js";
import { cartBand, endCartContext, readyCartsCard, stationCartsCard } from "../carts/index.js";
import { resumeCard } from "../resume/index.js";
import type { OrderRecord } from "../logic/order-record.js";
import type { ShopMetaMap } from "../logic/queue-fact-builder.js";
import { holdReasonLabel } from "../logic/queue-holds.js";
import { keepLast } from "../logic/queue-memo.js";
import { CHANNEL_PREFIX } from "../logic/queue-scope.js";
import { orderSalesChannel } from "../logic/sales-channel.js";
import { ambiguousArticleMessage, scanNotFoundMessage } from "../logic/queue-scan.js";
import { footerTexts } from "../logic/queue-texts.js";
import { shippedSession } from "../logic/shipped-session.js";
import { trimmedText } from "../logic/order-values.js";
import type { QueueEntry } from "../logic/queue-entries.js";
import { createHoldsLoader } from "./holds-loader.js";
import { filterSignature, queueListState, type ArticleFilter } from "./list-state.js";
import { applyOpenOrderDelta, ensureOpenOrders, type OpenOrdersDeps } from "./open-orders.js";
import { queueControls, type ControlChange, type ScopeOptions } from "./queue-controls.js";
import { setText } from "./in-place.js";
import { createQueuePipeline, effectiveSort, loadedFacts, type QueueSources } from "./queue-pipeline.js";
import { SORTS } from "../logic/queue-sort.js";
import { bundleRow, queueRow, type RowContext } from "./queue-row.js";
import { queueStockFor, type QueueStock } from "./queue-stock.js";
import { articleBar, scanCard } from "./scan-card.js";
import { OrderSearchError, resolveScan } from "./scan-lookup.js";
import { shopMetaFor } from "./shop-scope.js";
import { virtualList } from "./virtual-list.js";

export const RESIZE_QUIET_MS = 200;
export const LOAD_FAILED_TEXT = "Aufträge konnten nicht geladen werden.";

interface EventSource extends StatusSource {
  on<K extends keyof WmsEventMap & string>(name: K, handler: (payload: WmsEventMap[K]) => void): Release;
}

export interface StartViewDeps {
  api: Api;
  loadOrder: (id: string) => Promise<OrderRecord | null>;
  events: EventSource;
  /** The stock service of this mount; none without a station warehouse. */
  stock: (life: Lifetime, ctx: ViewContext) => QueueStock;
  now: () => number;
}

export const DEFAULT_START_VIEW_DEPS: StartViewDeps = {
  api: defaultApi,
  loadOrder: (id) => orderLoader.load(id) as Promise<OrderRecord | null>,
  events: sse,
  stock: queueStockFor,
  now: Date.now,
};

// The sales channel behind a Shopify order, read once per order record (tags and attributes are JSON).
const channelOptions = new WeakMap<OrderRecord, { id: string; name: string } | null>();
function channelOptionOf(order: OrderRecord): { id: string; name: string } | null {
  if (!channelOptions.has(order)) {
    const channel = orderSalesChannel(order);
    channelOptions.set(order, channel ? { id: `${CHANNEL_PREFIX}${channel.key}`, name: channel.label } : null);
  }
  return channelOptions.get(order) ?? null;
}

const COLUMNS = ["Fälligkeit", "Auftrag", "Kanal / Konto", "Empfänger", "Inhalt"];

export function mountStartView(root: HTMLElement, ctx: ViewContext, deps: StartViewDeps = DEFAULT_START_VIEW_DEPS): Release {
  const life = createLifetime();
  const state = queueListState();
  const stock = deps.stock(life, ctx);
  const organizationId = ctx.warehouse ? whOrg(ctx.warehouse) : "";
  const storeDeps: OpenOrdersDeps = {
    api: deps.api,
    loadOrder: deps.loadOrder,
    shipped: shippedSession,
    shops: () => shopMetaFor(deps.api, organizationId),
    signal: life.signal,
  };
  let shops: ShopMetaMap = new Map();
  let loadSeq = 0;
  let loadFailed = false;
  let scanBusy = false;
  let lastResolveKey = "";
  const holds = createHoldsLoader({ api: deps.api, life, now: deps.now, onLoaded: () => draw() });
  const sources = (): QueueSources => ({ state, shops, holds: holds.state, stock });
  const runPipeline = createQueuePipeline();

  const ordersById = new Map<string, OrderRecord>();
  let ordersByIdOf: readonly OrderRecord[] | null = null;
  const rowContext: RowContext = {
    now: deps.now(),
    holdLabel: (fact) => holdReasonLabel(fact.held?.reasonCode, holds.state.reasons),
    stockCell: stock.enabled ? (order) => stock.stockCell(order) : null,
    orderOf: (id) => ordersById.get(id),
    open: (fact) => void openOrder(fact.id, fact.number),
  };
  const drawnText = h("span", { class: "queue-drawn" });
  const list = virtualList<QueueEntry>(
    life,
    (entry) => (entry.kind === "bundle" ? bundleRow(entry) : queueRow(entry.fact, entry.grouped, rowContext)),
    (drawn, scrollTop) => {
      setText(drawnText, footerTexts(0, drawn, lastEntries)[2]);
      state.scrollTop = scrollTop;
    },
  );
  let lastEntries = 0;
  const controls = queueControls(life, state, { stockEnabled: stock.enabled, onChange });
  const articleSlot = h("div", { class: "article-slot" });
  const placeholder = h("div", { class: "queue-placeholder", hidden: true });
  const sortHint = h("div", { class: "queue-sort-hint" });
  const loadedText = h("span");
  const noPagesText = h("span");
  const footer = h("div", { class: "queue-footer" }, sortHint, h("div", { class: "queue-footer-texts" }, loadedText, noPagesText, drawnText));
  const scan = scanCard(life, (code) => void scanOrderOrArticle(code));
  // The start view ends the unloading of a cart; its band narrows the list to a ready cart's orders.
  endCartContext();
  const band = cartBand(life, () => draw());

  const header = h(
    "div",
    { class: ["queue-row", "queue-head", stock.enabled ? "with-stock" : null], role: "row" },
    ...[...COLUMNS, ...(stock.enabled ? ["Bestand"] : []), ""].map((title) => h("div", { class: "queue-cell", role: "columnheader" }, title)),
  );
  const table = h("div", { class: ["queue-table", stock.enabled ? "with-stock" : null], role: "table", "aria-label": "Offene Aufträge" }, header, list.element);
  const resume = resumeCard(life, ctx);
  root.replaceChildren(
    h(
      "div",
      { class: "pack-start" },
      h(
        "div",
        { class: "pack-main" },
        resume,
        band.element,
        articleSlot,
        controls.element,
        h("section", { class: "queue-card queue-list-card" }, table, placeholder, footer),
      ),
      h(
        "aside",
        { class: "pack-side" },
        scan.element,
        lastLabelCard(life),
        manualLabelCard(life, { warehouseId: ctx.warehouseId }),
        readyCartsCard(life, ctx, deps.api),
        stationCartsCard(life, ctx, deps.api),
      ),
    ),
  );
  list.fitBelow([...(resume ? [resume] : []), band.element, articleSlot, controls.element]);

  // The shop filter's choices, worked out again only for another order list or shop list.
  const keptScope = keepLast<ScopeOptions>();
  const scopeOptions = () => keptScope([state.loaded?.orders, shops], scopeOptionsNow);

  function scopeOptionsNow(): ScopeOptions {
    const organizations = new Map<string, string>();
    const shopOptions: { id: string; name: string }[] = [];
    for (const [id, meta] of shops) {
      organizations.set(meta.orgId, meta.orgName);
      shopOptions.push({ id, name: meta.name });
    }
    for (const order of state.loaded?.orders ?? []) {
      const channel = channelOptionOf(order);
      if (channel) state.channelOptions.set(channel.id, channel.name);
    }
    const byName = (a: { name: string }, b: { name: string }) => a.name.localeCompare(b.name, "de");
    return {
      organizations: [...organizations].map(([id, name]) => ({ id, name })).sort(byName),
      shops: [...shopOptions.sort(byName), ...[...state.channelOptions].map(([id, name]) => ({ id, name }))],
    };
  }

  /** Shows a loading or empty state instead of the list, or the list (null); the same text twice is drawn once. */
  let placeholderKey: string | null = null;
  function showPlaceholder(key: string | null, make: () => HTMLElement = () => empty(key ?? "")): void {
    if (key === placeholderKey) return;
    placeholderKey = key;
    placeholder.replaceChildren(...(key === null ? [] : [make()]));
    placeholder.hidden = key === null;
    table.hidden = key !== null;
  }

  let shownArticle: ArticleFilter | null = null;
  function showArticle(): void {
    if (state.article === shownArticle) return;
    shownArticle = state.article;
    articleSlot.replaceChildren(...(state.article ? [articleBar(state.article, clearArticle)] : []));
  }

  function resolveStockWhenNeeded(base: readonly OrderRecord[], hideNoStock: boolean): void {
    if (!stock.enabled) return;
    const wanted = state.sort === "bin" || state.segment === "nostock" || hideNoStock;
    if (!wanted) return;
    const open = base.filter((order) => stock.levelOf(order.id) === null);
    const key = `${open.length}:${open[0]?.id ?? ""}`;
    if (open.length === 0 || key === lastResolveKey) return;
    lastResolveKey = key;
    stock.resolveAll(base, { onDone: life.ifAlive(() => draw()) });
  }

  /** Draws the loaded list with the current filters; the search field keeps focus and caret. */
  function draw(): void {
    if (life.released) return;
    const current = state.loaded && state.loaded.signature === filterSignature(state) ? state.loaded : null;
    showArticle();
    band.refresh();
    if (!current) return;
    const now = deps.now();
    rowContext.now = now;
    const pipeline = runPipeline(sources(), now);
    // Only an organisation filter, nothing passes it, yet orders are open: the filter goes.
    if (pipeline.base.length === 0 && current.orders.length > 0 && state.organizations.length > 0 && state.shops.length === 0 && !state.article) {
      state.organizations = [];
      toast("Filter zurückgesetzt — keine offenen Aufträge mehr für diese Auswahl.", { type: "warn" });
      void loadOpenOrders();
      return;
    }
    if (pipeline.base !== ordersByIdOf) {
      ordersByIdOf = pipeline.base;
      ordersById.clear();
      for (const order of pipeline.base) ordersById.set(order.id, order);
    }
    const { model } = pipeline;
    controls.update(model, scopeOptions(), { partialsPresent: pipeline.partialsPresent });
    lastEntries = model.entries.length;
    showPlaceholder(loadFailed ? LOAD_FAILED_TEXT : model.emptyMessage);
    list.show(model.entries, state.scrollTop);
    const [loaded, noPages, drawnLine] = footerTexts(current.orders.length, list.drawnCount(), model.entries.length);
    setText(loadedText, loaded);
    setText(noPagesText, noPages);
    setText(drawnText, drawnLine);
    setText(sortHint, SORTS.find((sort) => sort.id === effectiveSort(state.sort, stock))?.hint ?? "");
    ctx.setNavCount("pack", current.orders.length);
    resolveStockWhenNeeded(pipeline.base, pipeline.hideNoStock);
  }

  /** One draw at the next frame for any number of changes before it (a burst of events). */
  let drawFrame: number | null = null;
  function drawSoon(): void {
    drawFrame ??= requestAnimationFrame(() => {
      drawFrame = null;
      draw();
    });
  }
  life.add(() => {
    if (drawFrame !== null) cancelAnimationFrame(drawFrame);
  });

  /** Shows the list: at once from the cache when it fits the filters, refreshed in the background. */
  async function loadOpenOrders(): Promise<void> {
    void holds.loadHolds();
    if (!state.returning) state.scrollTop = 0;
    state.returning = false;
    const seq = ++loadSeq;
    const signature = filterSignature(state);
    const cached = state.loaded && state.loaded.signature === signature;
    if (cached) draw();
    else {
      const text = state.article ? "Aufträge mit diesem Artikel suchen …" : "Offene Aufträge laden …";
      showPlaceholder(text, () => loading(text));
    }
    try {
      const result = await ensureOpenOrders(storeDeps, state);
      if (seq !== loadSeq || life.released || filterSignature(state) !== signature) return;
      loadFailed = false;
      stock.forget(result.full ? result.loaded.orders.map((order) => order.id) : result.touched);
      if (result.full) lastResolveKey = "";
      shops = await storeDeps.shops();
      if (seq !== loadSeq || life.released) return;
      draw();
    } catch (error) {
      if (seq !== loadSeq || life.released) return;
      loadFailed = true;
      errorToast(error, "Aufträge");
      showPlaceholder(LOAD_FAILED_TEXT);
    }
  }

  function onChange(change: ControlChange): void {
    if (change === "reload") void loadOpenOrders();
    else draw();
  }

  function clearArticle(): void {
    state.article = null;
    void loadOpenOrders();
  }

  function setArticle(article: ArticleFilter): void {
    state.article = article;
    void loadOpenOrders();
  }

  /**
   * Opens an order: a held one shows the release dialog, any other the order sheet, which then
   * offers the warehouse that holds all of it (the offer would wait for one lookup per line).
   */
  async function openOrder(orderId: string, number: string, record?: OrderRecord): Promise<void> {
    const hold = holds.state.holds.get(orderId);
    if (hold) {
      openReleaseDialog({
        order: { id: orderId, number },
        hold,
        reasons: holds.state.reasons,
        lifetime: life,
        onReleased: () => void holds.loadHolds({ force: true }),
      });
      return;
    }
    const order = record ?? ordersById.get(orderId) ?? state.loaded?.orders.find((entry) => entry.id === orderId) ?? null;
    state.scrollTop = list.scrollTop();
    state.returning = true;
    state.lastOpenedId = orderId;
    state.lastOpenedOrder = order;
    await ctx.navigate("pack", { params: { orderId, [WAREHOUSE_OFFER_PARAM]: "1" } });
  }

  /** A scanned or typed code: a loaded order number, an order the server finds, or an article. */
  async function scanOrderOrArticle(code: string): Promise<void> {
    const trimmed = code.trim();
    if (scanBusy || trimmed === "") return;
    scanBusy = true;
    try {
      const result = await resolveScan(deps.api, loadedFacts(sources()), trimmed, life.signal);
      if (life.released) return;
      switch (result.kind) {
        case "loaded":
          return await openOrder(result.fact.id, result.fact.number);
        case "order":
          return await openOrder(result.order.id, trimmedText(result.order.order_number) || result.order.id.slice(0, 8), result.order);
        case "article":
          return setArticle(result.article);
        case "ambiguous-article":
          toast(ambiguousArticleMessage(trimmed, result.hits), { type: "warn" });
          return;
        case "none":
          toast(scanNotFoundMessage(trimmed, result.severalOrders), { type: "warn" });
      }
    } catch (error) {
      if (life.released) return;
      errorToast(error instanceof OrderSearchError ? error.cause : error, error instanceof OrderSearchError ? "Auftragssuche" : "Artikelsuche");
    } finally {
      scanBusy = false;
    }
  }

  life.add(onStationScan((code) => void scanOrderOrArticle(code)));
  life.add(
    deps.events.on("order_changed", (event) => {
      holds.scheduleAfterEvent();
      const id = entityIdOf(event) ?? "";
      void applyOpenOrderDelta(storeDeps, state, id).then(
        life.ifAlive((outcome) => {
          if (outcome !== "changed") return;
          stock.forget([id]);
          drawSoon();
        }),
      );
    }),
  );
  life.add(
    watchMissedEvents(deps.events, () => {
      if (state.loaded) state.loaded.stale = true;
    }),
  );
  let resizeTimer: Release | null = null;
  window.addEventListener(
    "resize",
    () => {
      resizeTimer?.();
      resizeTimer = life.setTimeout(() => {
        list.fit();
        draw();
      }, RESIZE_QUIET_MS);
    },
    { signal: life.signal },
  );

  // Events that come while another view shows (the order sheet, say) are not heard: the next
  // showing brings the kept list up to date through the changes since its watermark.
  life.add(() => {
    if (state.loaded) state.loaded.stale = true;
  });
  void loadOpenOrders();
  // Ready for a typed number; on narrow windows the card stands below the list, which must not scroll away.
  queueMicrotask(life.ifAlive(() => scan.input.focus({ preventScroll: true })));
  return life.release;
}
