// The pack view ("pack" with `orderId`): one order packed line by line with the hand scanner.
// It opens the order (with the checks against a duplicate shipment), draws the checklist, turns
// each scan into a tick or a clear answer, counts by hand, and hands the lines to the cards
// (weight, packing material, finish). Everything it starts ends with the view; everything that
// belongs to one order ends when the next one opens.
import { api as defaultApi, type Api } from "../../../core/api/api.js";
import { beep as defaultBeep, closeImageLightbox, confirmModal, h, hasOpenModal, loading, toast, type BeepKind } from "../../../core/kit/index.js";
import { createLifetime, type Lifetime, type Release } from "../../../core/kit/lifetime.js";
import { onStationScan } from "../../../core/scanner/scan-events.js";
import type { ViewContext } from "../../../core/shell/view-contract.js";
import { whOrg } from "../../../core/warehouses/warehouse-record.js";
import { customsMarket, mountCustomsCard, withVariantWeight } from "../customs/index.js";
import { openHoldDialog } from "../holds/index.js";
import { ADDRESS_HOLD_REASON } from "../logic/queue-holds.js";
import { createLabelStation } from "../label/index.js";
import { packStockBanner } from "../stock/index.js";
import { lastScanText, nextExpectedText, progressText } from "../logic/checklist-texts.js";
import { lookupProductId, lookupVariantId } from "../logic/code-lookup.js";
import { applyCount, applySelection, type CountAction } from "../logic/manual-count.js";
import { isKauflandOrder } from "../logic/marketplace-logo.js";
import type { OrderRecord } from "../logic/order-record.js";
import type { PackLine } from "../logic/pack-lines.js";
import { leaveConfirmation, packKeyAction, PACK_VIEW_TEXTS, skipCountOf } from "../logic/pack-navigation.js";
import { acceptsArticleScan, decideArticleScan, SCAN_TOAST_MS, type MismatchKind, type ScanDecision } from "../logic/pack-scan.js";
import { isKnownCode } from "../logic/scan-match.js";
import { createPackScale } from "../weight/index.js";
import { createHoldsLoader } from "../queue/holds-loader.js";
import { setHidden, setText } from "../queue/in-place.js";
import { queueListState } from "../queue/list-state.js";
import { openNextOrder } from "../queue/next-order.js";
import { backToCart, inCartContext, leavePackView, skipToNextFach } from "../carts/index.js";
import { shopMetaFor } from "../queue/shop-scope.js";
import { clearSession, leaveOrderJob, resumeOrderJob, resumingJob, savePackJob } from "../resume/index.js";
import { backgroundLane } from "./background-lane.js";
import { checklistLines, type ChecklistLines } from "./checklist-lines.js";
import { lineImages } from "./line-image.js";
import { openOrderForPacking } from "./open-order.js";
import { mountPackCards, type KeptCardFields, type PackCards } from "./pack-cards.js";
import type { PackCardContext } from "./pack-card.js";
import { packHeader, shopNameOf, shownOrderNumber, type PackHeader } from "./pack-header.js";
import { createPackLookups } from "./pack-lookups.js";
import { offerWarehouseOnOpen, packStockFor } from "./pack-view-stock.js";
import { orderInfoCard } from "./order-info-card.js";
import { packingNotesCard, type PackingNotesCard } from "./packing-notes-card.js";
import { scanInput } from "./scan-input.js";
import "./tenant-state.js";

export interface PackViewDeps {
  api: Api;
  now: () => number;
  beep: (kind: BeepKind) => void;
  /** After a skip: the next order of the queue (or the start view). */
  openNext: (ctx: ViewContext) => Promise<void>;
}

export const DEFAULT_PACK_VIEW_DEPS: PackViewDeps = { api: defaultApi, now: Date.now, beep: defaultBeep, openNext: (ctx) => openNextOrder(ctx) };

/** The answer to a scan whose lookup got no answer: the article could not be checked, it is not wrong. */
export const uncheckedBanner = (code: string): string => `✗ Artikel „${code}“ konnte nicht geprüft werden (keine Antwort vom Server) — bitte erneut scannen.`;

interface Mismatch {
  kind: MismatchKind;
  code: string;
}

/** What belongs to the open order; replaced as a whole when another order opens. */
interface OpenOrder {
  life: Lifetime;
  order: OrderRecord;
  lines: readonly PackLine[];
  header: PackHeader;
  checklist: ChecklistLines;
  notes: PackingNotesCard;
  cards: PackCards;
  listeners: Set<() => void>;
}

export function mountPackView(root: HTMLElement, ctx: ViewContext, deps: PackViewDeps = DEFAULT_PACK_VIEW_DEPS): Release {
  const life = createLifetime();
  const readOnly = ctx.params.mode === "readonly";
  const orderId = ctx.params.orderId ?? "";
  /** The saved job this opening resumes, and the parcel and route it hands to the cards once. */
  const resumed = readOnly ? null : resumingJob(ctx.params, orderId);
  let restore: KeptCardFields | null = null;
  const lookups = createPackLookups(deps.api, life.signal);
  const holds = createHoldsLoader({ api: deps.api, life, now: deps.now, onLoaded: () => {} });
  const lane = backgroundLane(life);
  const stock = packStockFor(life, ctx, lane);
  const images = lineImages(life, deps.api, lookups.images, lane);
  const scale = createPackScale(life);
  const labels = createLabelStation({
    viewLife: life,
    api: deps.api,
    replaceOrder: (order) => {
      if (open && open.order.id === order.id) open.order = order;
    },
    invalidateStock: (variantIds) => stock?.invalidateVariants(variantIds),
    openNext: () => deps.openNext(ctx),
  });
  // Shipment states a failed change left on this device are sent again.
  void labels.status.retryPending();
  let view: "opening" | "pack" | "disposed" = "opening";
  let open: OpenOrder | null = null;
  let busy = false;
  let lastScan: string | null = null;
  let mismatch: Mismatch | null = null;
  let online = typeof navigator === "undefined" ? true : navigator.onLine !== false;
  let scanToast: HTMLElement | null = null;

  const progress = h("div", { class: "pack-progress" });
  const banner = h("div", { class: "pack-banner", role: "alert", hidden: true });
  const stockBanner = h("div", { class: "pack-stock-slot" });
  const nextExpected = h("div", { class: "pack-next-expected" });
  const lastScanLine = h("div", { class: "pack-last-scan", hidden: true });
  const scan = scanInput(life, {
    isKnown: (code) => (open ? isKnownCode(open.lines, code, lookupVariantId(lookups.knownCodeVariant(code))) : false),
    onCode: (code) => void packByCode(code),
  });
  scan.setLocked(readOnly);

  root.replaceChildren(h("div", { class: "pack-view" }, loading("Auftrag laden …")));
  life.add(() => {
    view = "disposed";
    closeImageLightbox();
    scanToast?.remove();
  });

  // Every scan passes here: only what changed is written, so a tick costs no other box its layout.
  function showBanner(text: string | null, tone: "warning" | "error" = "error"): void {
    setHidden(banner, text === null);
    setText(banner, text ?? "");
    if (banner.dataset.tone !== tone) banner.dataset.tone = tone;
  }

  function setMismatch(next: Mismatch | null): void {
    mismatch = next;
    open?.header.setMismatch(next?.code ?? null);
  }

  function drawTexts(lines: readonly PackLine[]): void {
    setText(progress, progressText(lines));
    setText(nextExpected, nextExpectedText(lines));
    const last = lastScanText(lastScan);
    setHidden(lastScanLine, last === null);
    setText(lastScanLine, last ?? "");
  }

  function drawStockBanner(): void {
    if (!open) return;
    const shown = readOnly ? null : packStockBanner(open.checklist.stockRows());
    const current = stockBanner.firstElementChild;
    if (shown === null ? current === null : current?.isEqualNode(shown)) return;
    stockBanner.replaceChildren(...(shown ? [shown] : []));
  }

  /** The one way the lines change: draw what changed, tell the cards. */
  function setLines(lines: readonly PackLine[]): void {
    if (!open || lines === open.lines) return;
    open.lines = lines;
    open.checklist.show(lines);
    open.notes.refresh(lines);
    drawTexts(lines);
    drawStockBanner();
    for (const listener of [...open.listeners]) listener();
    saveJob();
  }

  /** The job as it stands is kept on this device, so that a reload or a crash does not lose it. */
  function saveJob(): void {
    if (open?.cards) savePackJob(open, { readOnly, warehouseId: ctx.warehouseId || null });
  }

  /** Counting by hand stops with a label run and after the label, like scanning. */
  const mayCount = () => open !== null && !readOnly && !open.cards.hasLabel() && !open.cards.labelPending();

  const rowActions = {
    count(index: number, action: CountAction) {
      if (open && mayCount()) setLines(applyCount(open.lines, index, action));
      scan.focus();
    },
    select(index: number, selected: boolean) {
      if (open && mayCount()) setLines(applySelection(open.lines, index, selected));
      scan.focus();
    },
    reduce(index: number, want: number) {
      if (!open || !mayCount()) return;
      setLines(open.lines.map((line, i) => (i === index ? { ...line, want, packed: Math.min(line.packed, want) } : line)));
    },
  };

  function answer(decision: ScanDecision, code: string, unchecked: boolean): void {
    if (decision.kind === "packen") {
      showBanner(null);
      setLines(decision.lines);
      deps.beep("ok");
      scanToast?.remove();
      scanToast = toast(decision.toast, { title: "Gepackt", timeout: SCAN_TOAST_MS });
      if (decision.complete) open?.cards.completeAfterScan();
      return;
    }
    if (unchecked && decision.kind === "fremd") {
      // No answer from the server is no proof of a wrong article: the next scan asks again.
      showBanner(uncheckedBanner(code), "error");
      deps.beep("error");
      return;
    }
    setMismatch({ kind: decision.mismatch, code });
    showBanner(decision.banner, decision.tone);
    deps.beep(decision.tone === "warning" ? "warn" : "error");
  }

  /** An article scan: resolved to its variant (kept per code), then ticked or answered. */
  async function packByCode(raw: string): Promise<void> {
    const code = raw.trim();
    const gate = { view, readOnly, busy, labelPending: open?.cards.labelPending() ?? false, hasLabel: open?.cards.hasLabel() ?? false };
    if (!open || code === "" || !acceptsArticleScan(gate)) return;
    const scannedFor = open;
    lastScan = code;
    drawTexts(open.lines);
    const lookup = await lookups.codeVariant(code);
    // Another order opened, or the view ended, while the code was looked up: the scan is dropped.
    if (open !== scannedFor || view !== "pack" || busy) return;
    const variantId = lookupVariantId(lookup);
    let decision = decideArticleScan(open.lines, code, { variantId });
    const productId = decision.kind === "packen" ? null : lookupProductId(lookup);
    if (productId !== null) {
      const sku = lookup.status === "found" ? String(lookup.variant.sku ?? "") : "";
      decision = decideArticleScan(open.lines, code, { variantId, productId, sku });
    }
    answer(decision, code, lookup.status === "failed");
  }

  function cardContext(current: () => OpenOrder, orderLife: Lifetime, order: OrderRecord): PackCardContext {
    return {
      lifetime: orderLife,
      order,
      readOnly,
      lines: () => current().lines,
      onLinesChange(listener) {
        const listeners = current().listeners;
        listeners.add(listener);
        orderLife.add(() => void listeners.delete(listener));
      },
    };
  }

  function requestLabel(): void {
    open?.cards.requestLabel();
  }

  function back(): void {
    if (readOnly) {
      void ctx.navigate(ctx.params.returnRoute || "orders");
      return;
    }
    // After a shipment while a cart is unloaded, the way back marks its compartment done.
    if (inCartContext() && open?.cards.hasLabel()) return void backToCart(ctx);
    void leaveAfterConfirm("back", () => {
      leaveOrderJob();
      return leavePackView(ctx);
    });
  }

  async function leaveAfterConfirm(kind: "back" | "skip", leave: () => Promise<unknown>): Promise<void> {
    if (!open || busy) return;
    const question = leaveConfirmation(kind, open.lines, open.cards.hasLabel());
    if (
      question &&
      !(await confirmModal(question.title, question.text, { confirmLabel: kind === "back" ? "Abbrechen und zurück" : "Überspringen", danger: true }))
    )
      return;
    if (view !== "pack") return;
    await leave();
  }

  function skip(): void {
    if (!open || readOnly) return;
    const skipped = open.order;
    void leaveAfterConfirm("skip", async () => {
      busy = true;
      try {
        // Counted for the queue's flag; best effort, the skip goes on without it.
        const answer = await deps.api.recordPackSkip(skipped.id, null, { signal: life.signal }).catch(() => null);
        if (skipCountOf(answer) !== null) holds.state.skips = new Map([...holds.state.skips, [skipped.id, skipCountOf(answer) as number]]);
      } finally {
        busy = false;
      }
      if (view !== "pack") return;
      scale.stop();
      leaveOrderJob();
      // In a cart the skipped compartment stays open; the next one after it follows.
      await (inCartContext() ? skipToNextFach(ctx) : deps.openNext(ctx));
    });
  }

  /** The hold dialog; the carrier's address check presets its reason and message. */
  function hold(order: OrderRecord, preset: { reason: string; note: string } | null = null): void {
    openHoldDialog({
      order: { id: order.id, number: shownOrderNumber(order) },
      reasons: holds.state.reasons,
      presetReason: preset?.reason,
      presetNote: preset?.note,
      lifetime: life,
      onHeld: () => void ctx.navigate("pack"),
    });
  }

  function draw(order: OrderRecord, lines: PackLine[], shopNames: ReadonlyMap<string, string>): void {
    open?.life.release();
    const orderLife = life.child();
    const now = deps.now();
    const header = packHeader(orderLife, order, {
      readOnly,
      shopNames,
      now,
      actions: {
        back,
        reportProblem: () => current.cards.reportProblem(mismatch, () => setMismatch(null)),
        hold: readOnly || !holds.state.available ? null : () => hold(order),
        next: readOnly ? null : skip,
      },
    });
    const checklist = checklistLines(
      orderLife,
      {
        images,
        variantBarcodes: (variantId) => lane(() => lookups.variantBarcodes(variantId)),
        stockInfo: stock ? stock.loadStockInfo : null,
      },
      { readOnly, kaufland: isKauflandOrder(order), actions: rowActions, onStock: drawStockBanner },
    );
    const notes = packingNotesCard(orderLife, order, {
      readVariant: (variantId) => lane(() => lookups.variantProductId(variantId)),
      readHandling: (productId, variantId, shopId) => lane(() => lookups.handling(productId, variantId, shopId)),
    });
    /** The order card, drawn again for every saved address (its own editor's or the carrier card's). */
    const infoCard = (shown: OrderRecord): HTMLElement =>
      orderInfoCard(orderLife, shown, { readOnly, shop: shopNameOf(shown, shopNames), now, onAddressSaved: showSavedOrder });
    let info = infoCard(order);
    function showSavedOrder(saved: OrderRecord): void {
      if (open === current) open.order = saved;
      const next = infoCard(saved);
      info.replaceWith(next);
      info = next;
    }
    const hosts = {
      weight: h("div", { class: "pack-weight-host" }),
      material: h("div", { class: "pack-material-host" }),
      carrier: h("div", { class: "pack-carrier-host" }),
      finish: h("div", { class: "pack-finish-host" }),
      steps: h("div", { class: "pack-steps-host" }),
    };
    const customsHost = h("div", { class: "pack-customs-host" });
    const checklistCard = h(
      "section",
      { class: "queue-card pack-card pack-checklist" },
      h("div", { class: "pack-checklist-head" }, h("h3", { class: "pack-card-title" }, "1 Artikel packen"), progress),
      banner,
      stockBanner,
      scan.element,
      h("div", { class: "pack-scan-facts" }, nextExpected, lastScanLine),
      checklist.element,
    );
    root.replaceChildren(
      h(
        "div",
        { class: ["pack-view", readOnly ? "is-readonly" : null] },
        header.element,
        hosts.steps,
        readOnly ? h("div", { class: "pack-readonly-banner", role: "status" }, PACK_VIEW_TEXTS.readOnlyBanner) : null,
        h(
          "div",
          { class: "pack-columns" },
          h("div", { class: "pack-main" }, notes.element, checklistCard),
          h("aside", { class: "pack-side" }, info, hosts.weight, hosts.material, hosts.carrier, customsHost),
        ),
        hosts.finish,
      ),
    );
    const current: OpenOrder = { life: orderLife, order, lines: [], header, checklist, notes, cards: null as unknown as PackCards, listeners: new Set() };
    open = current;
    current.cards = mountPackCards(
      hosts,
      cardContext(() => current, orderLife, order),
      {
        scale,
        online: () => online,
        warehouseId: ctx.warehouseId ?? null,
        station: labels,
        currentOrder: () => current.order,
        leave: back,
        holdForAddress: readOnly || !holds.state.available ? null : (note) => hold(current.order, { reason: ADDRESS_HOLD_REASON, note }),
        onAddressSaved: (address) => showSavedOrder({ ...current.order, shipping_address: address }),
        restore,
        onJobChange: saveJob,
      },
    );
    // Parcels to a third country: the article master's weights and tariff codes, added at the table.
    const market = readOnly ? null : customsMarket(order);
    if (market)
      mountCustomsCard(customsHost, {
        ...cardContext(() => current, orderLife, order),
        market,
        setVariantWeight: (variantId, grams) => open === current && setLines(withVariantWeight(current.lines, variantId, grams)),
      });
    restore = null;
    showBanner(null);
    setMismatch(null);
    lastScan = null;
    view = "pack";
    setLines(lines);
    scan.focus();
  }

  async function start(): Promise<void> {
    const listRow = queueListState().lastOpenedOrder;
    const outcome = await openOrderForPacking(orderId, readOnly, {
      api: deps.api,
      lookups,
      holds,
      lifetime: life,
      listRow: listRow && listRow.id === orderId ? listRow : null,
    });
    if (life.released) return;
    if (outcome.kind === "left") {
      // The order cannot be packed any more (closed, held, without lines): its saved job goes.
      if (resumed) clearSession();
      if (readOnly) void ctx.navigate(ctx.params.returnRoute || "orders");
      else void leavePackView(ctx);
      return;
    }
    const shopNames = new Map([...(await shopMetaFor(deps.api, ctx.warehouse ? whOrg(ctx.warehouse) : ""))].map(([id, meta]) => [id, meta.name]));
    if (life.released) return;
    const laid = resumed ? resumeOrderJob(resumed, outcome.lines) : null;
    restore = laid?.restore ?? null;
    draw(outcome.order, laid?.lines ?? outcome.lines, shopNames);
    const drawn = open;
    offerWarehouseOnOpen(
      stock,
      ctx,
      outcome.order,
      shownOrderNumber(outcome.order),
      () => open !== null && open === drawn && !open.lines.some((line) => line.packed > 0),
    );
    // The station's variant and title per line; never blocks packing, lands in the lines as they are then.
    const resolved = await lookups.resolveLines(outcome.lines, lane);
    if (!open || open.order !== outcome.order || life.released) return;
    setLines(open.lines.map((line, i) => (resolved[i] && resolved[i].li !== outcome.lines[i].li ? { ...line, li: resolved[i].li } : line)));
  }

  window.addEventListener(
    "keydown",
    (event) => {
      if (!open) return;
      const target = event.target instanceof Element ? event.target : null;
      const action = packKeyAction(event.key, {
        view,
        modifier: event.ctrlKey || event.metaKey || event.altKey,
        dialogOpen: hasOpenModal(),
        focusInControl: target !== null && target.closest("input, textarea, select, button, a") !== null,
        hasLabel: open.cards.hasLabel(),
        readOnly,
        canCreateLabel: open.cards.canCreateLabel(),
        busy,
        cartContext: inCartContext(),
      });
      if (action === "skip") {
        event.preventDefault();
        skip();
      } else if (action === "next-order" || action === "next-compartment") {
        event.preventDefault();
        void deps.openNext(ctx);
      } else if (action === "label") {
        event.preventDefault();
        requestLabel();
      }
    },
    { signal: life.signal },
  );
  window.addEventListener(
    "online",
    () => {
      online = true;
      toast(PACK_VIEW_TEXTS.backOnline);
      open?.cards.refresh();
    },
    { signal: life.signal },
  );
  window.addEventListener(
    "offline",
    () => {
      online = false;
      open?.cards.refresh();
    },
    { signal: life.signal },
  );
  // Scans while focus is elsewhere (a count button, nothing) come through the station's capture.
  life.add(onStationScan((code) => void packByCode(code)));
  void start();
  return life.release;
}
