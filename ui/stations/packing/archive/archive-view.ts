// The view "Aufträge": today's shipped orders with tiles, search, status and article filter, 25 to
// a page, each opened read-only in the pack view (label reprint only). The default view draws
// from the run-wide cache at once and reconciles silently; while shown it reconciles every 60 s,
// because orders from the shop synchronisation arrive without an event.
import type { Api } from "../../../core/api/api.js";
import { api as defaultApi } from "../../../core/api/api.js";
import { clear, empty, h, loading, openModal, toast } from "../../../core/kit/index.js";
import { createLifetime, type Lifetime, type Release } from "../../../core/kit/lifetime.js";
import { tieModal } from "../../../core/kit/modal-lifetime.js";
import { tenantIdOf } from "../../../core/session/tenant.js";
import type { ViewContext } from "../../../core/shell/view-contract.js";
import type { OrderRecord } from "../logic/order-record.js";
import { isOrderShippedTodayForArchive } from "../logic/ship-state.js";
import { articleFilter } from "./archive-article.js";
import { loadArchiveOrders } from "./archive-load.js";
import { archiveCache, archiveViewState, followOrderEventsOnce } from "./archive-store.js";
import { archiveTable, EMPTY_ARCHIVE_TEXT } from "./archive-table.js";
import type { ArchiveCache } from "./logic/archive-cache.js";
import { drawnPageKey } from "./logic/archive-orders.js";
import { archivePage, pagerText, type ArchivePagination } from "./logic/archive-pages.js";
import { archiveStats, isManagerRole, visibleTiles, type StatTile } from "./logic/archive-stats.js";
import { isDefaultView, isStatusFilter, STATUS_FILTERS, type ArchiveViewState } from "./logic/archive-view-state.js";

export const RECONCILE_MS = 60_000;
export const LOAD_FAILED_TITLE = "Aufträge";
export const LOAD_FAILED_TEXT = "Versandarchiv konnte nicht geladen werden.";

export interface ArchiveViewDeps {
  api: Api;
  cache: ArchiveCache;
  state: () => ArchiveViewState;
  /** Starts the run-wide realtime subscription of the cache (once). */
  follow: () => void;
  now: () => number;
}

export const DEFAULT_ARCHIVE_VIEW_DEPS: ArchiveViewDeps = {
  api: defaultApi,
  cache: archiveCache,
  state: archiveViewState,
  follow: followOrderEventsOnce,
  now: Date.now,
};

interface Drawn {
  rows: OrderRecord[];
  stats: StatTile[];
  pagination: ArchivePagination;
}

function openWaveProposals(life: Lifetime): void {
  const dialog = openModal({
    title: "🎯 Wellen-Vorschläge",
    body: h("p", null, "Wellen-Vorschläge kommen mit der Kommissionierung."),
    actions: [{ label: "Schließen" }],
  });
  tieModal(dialog, life.child());
}

export function mountArchiveView(root: HTMLElement, ctx: ViewContext, deps: ArchiveViewDeps = DEFAULT_ARCHIVE_VIEW_DEPS): Release {
  const life = createLifetime();
  const state = deps.state();
  const tenantId = tenantIdOf(ctx.tenant) ?? "";
  const manager = isManagerRole(ctx.tenant.role);
  let loadSeq = 0;
  let drawnKey: string | null = null;
  let tableLife = life.child();

  const tiles = h("div", { class: "archive-tiles" });
  const search = h("input", { type: "search", class: "archive-search", placeholder: "Auftrag/Kunde suchen …", "aria-label": "Auftrag/Kunde suchen" });
  search.value = state.search;
  const status = h(
    "select",
    { class: "archive-status-filter", "aria-label": "Versandstatus" },
    ...STATUS_FILTERS.map((filter) => h("option", { value: filter.value }, filter.label)),
  );
  status.value = state.status;
  const refresh = h("button", { type: "button", class: "ghost archive-refresh", lifetime: life, onclick: () => void load(false) }, "↻ Aktualisieren");
  const waves = manager
    ? h("button", { type: "button", class: "ghost archive-waves", lifetime: life, onclick: () => openWaveProposals(life) }, "🎯 Wellen-Vorschläge")
    : null;
  const article = articleFilter(life, {
    api: deps.api,
    initial: state.article,
    onChange: (chosen) => {
      state.article = chosen;
      reload();
    },
  });
  // A narrow window scrolls the table sideways rather than squeezing tracking numbers.
  const body = h("div", { class: "archive-body", "data-scroll-x": "" });
  const pagerLabel = h("span", { class: "archive-pager-text" });
  const previous = h("button", { type: "button", class: "ghost archive-previous", lifetime: life, onclick: () => turnPage(-1) }, "‹ Zurück");
  const next = h("button", { type: "button", class: "ghost archive-next", lifetime: life, onclick: () => turnPage(1) }, "Weiter ›");
  const pager = h("div", { class: "archive-pager" }, pagerLabel, previous, next);

  root.append(
    h(
      "section",
      { class: "archive-view" },
      tiles,
      h("div", { class: "archive-toolbar" }, search, status, refresh, waves),
      h("div", { class: "archive-filter" }, ...article.elements),
      body,
      pager,
    ),
  );

  function drawTiles(stats: readonly StatTile[]): void {
    clear(tiles).append(
      ...visibleTiles(stats, ctx.tenant.role).map((tile) =>
        h(
          "div",
          { class: "archive-tile" },
          h("span", { class: "archive-tile-value" }, String(tile.value)),
          h("span", { class: "archive-tile-name" }, tile.name),
        ),
      ),
    );
  }

  function draw({ rows, stats, pagination }: Drawn): void {
    drawnKey = drawnPageKey(rows);
    drawTiles(stats);
    article.showHits(state.article, pagination.totalCount);
    tableLife.release();
    tableLife = life.child();
    clear(body).append(rows.length === 0 ? empty(EMPTY_ARCHIVE_TEXT) : archiveTable(tableLife, rows, manager, openOrder));
    pagerLabel.textContent = pagerText(pagination);
    previous.disabled = !pagination.hasPrevious;
    next.disabled = !pagination.hasNext;
  }

  function showLoading(): void {
    drawnKey = null;
    clear(body).append(loading("Versandarchiv laden …"));
  }

  async function load(silent: boolean): Promise<void> {
    const seq = ++loadSeq;
    if (!silent) showLoading();
    let visible: OrderRecord[];
    try {
      visible = await loadArchiveOrders(deps.api, state, deps.now(), life.signal);
    } catch (error) {
      if (life.released || seq !== loadSeq) return;
      if (!silent) {
        console.warn("archive load failed:", error);
        toast(LOAD_FAILED_TEXT, { type: "error", title: LOAD_FAILED_TITLE });
        clear(body).append(empty(LOAD_FAILED_TEXT));
      }
      return;
    }
    if (life.released || seq !== loadSeq) return;
    const stats = archiveStats(visible);
    const { rows, pagination } = archivePage(visible, state.page);
    state.page = pagination.page;
    if (!silent || drawnPageKey(rows) !== drawnKey) draw({ rows, stats, pagination });
    if (isDefaultView(state)) deps.cache.store({ tenantId, orders: rows, stats, pagination });
  }

  /** The cached page as it stands; an order that left the archive since is not drawn. */
  function drawFromCache(): boolean {
    const snapshot = deps.cache.snapshotFor(tenantId);
    if (!snapshot?.loaded || snapshot.stale) return false;
    const now = deps.now();
    draw({ ...snapshot, rows: snapshot.orders.filter((order) => isOrderShippedTodayForArchive(order, now)) });
    return true;
  }

  function reload(): void {
    state.page = 1;
    void load(false);
  }

  function turnPage(step: number): void {
    state.page += step;
    void load(false);
  }

  function openOrder(order: OrderRecord): void {
    void ctx.navigate("pack", { params: { orderId: order.id, mode: "readonly", returnRoute: "orders" } });
  }

  search.addEventListener(
    "change",
    () => {
      state.search = search.value.trim();
      reload();
    },
    { signal: life.signal },
  );
  status.addEventListener(
    "change",
    () => {
      state.status = isStatusFilter(status.value) ? status.value : "all";
      reload();
    },
    { signal: life.signal },
  );

  deps.follow();
  life.add(
    deps.cache.subscribe(() => {
      if (!isDefaultView(state)) return;
      if (!drawFromCache()) void load(true);
    }),
  );
  life.setInterval(() => {
    if (isDefaultView(state)) void load(true);
  }, RECONCILE_MS);

  if (isDefaultView(state) && drawFromCache()) void load(true);
  else void load(false);
  return life.release;
}
