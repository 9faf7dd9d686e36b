// The card "Zoll" in the pack view's side column, for parcels to a third country: per line whether
// the article master has the unit weight and the tariff code for the destination market, and
// fields to add what is missing. Saving there fills the gap for every later order of the article.
import { api as appApi, type Api } from "../../../core/api/api.js";
import { badge, errorToast, h, toast } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import { isRecord } from "../../../core/records.js";
import { uuid } from "../../../core/uuid.js";
import { customsMissingCount } from "../logic/pack-finish.js";
import type { PackCardContext } from "../pack/pack-card.js";
import { normalizeTariffCode, pickTariffCode, readTariffCodes, type TariffCodeEntry } from "./logic/customs-gate.js";
import { customsRows, customsRowsKey, type CustomsRow } from "./logic/customs-lines.js";

export const CUSTOMS_CARD_TEXTS = Object.freeze({
  intro:
    "Zolldokumente entstehen in Quarlon aus dem Artikelstamm. Was fehlt, lässt sich hier nachtragen — es gilt danach für alle Aufträge mit diesem Artikel.",
  weightsComplete: "Positionsgewichte vollständig.",
  weightsMissing: (n: number) =>
    `Positionsgewicht fehlt bei ${n} ${n === 1 ? "Position" : "Positionen"} — der Carrier weist 0 g ab. Im Artikelstamm nachtragen.`,
  weightUnlinked: "Gewicht fehlt — Artikel nicht mit dem Stamm verknüpft",
  weightInvalid: "Gewicht in Gramm eingeben (mindestens 1 g).",
  weightSaved: (grams: number) => `Gewicht ${grams} g im Artikelstamm gespeichert.`,
  tariffUnlinked: "Tarifcode: Artikel nicht mit dem Stamm verknüpft",
  tariffLoading: "Tarifcode wird geladen …",
  tariffShown: (market: string, code: string) => `Tarifcode ${market}: ${code}`,
  tariffMissing: (market: string) => `Kein Tarifcode für ${market} hinterlegt`,
  tariffElsewhere: "Tarifcode: in Quarlon pflegen",
  tariffUnreadable: (message: string) => `Tarifcode nicht abrufbar: ${message}`,
  tariffSaved: (code: string, market: string) => `Tarifcode ${code} für ${market} im Artikelstamm gespeichert.`,
});

const SOURCE = "Packtisch";

export interface CustomsCardOptions extends PackCardContext {
  /** The destination market (ISO alpha-2 of a third country). */
  market: string;
  /** A net weight was saved for the variant: the pack view lays it onto its lines. */
  setVariantWeight(variantId: string, grams: number): void;
}

export interface CustomsCardDeps {
  api: Api;
  /** Today as YYYY-MM-DD. */
  today(): string;
  newKey(): string;
}

export const APP_CUSTOMS_CARD_DEPS: CustomsCardDeps = { api: appApi, today: () => new Date().toISOString().slice(0, 10), newKey: uuid };

const dataOf = (answer: unknown): Record<string, unknown> => (isRecord(answer) && isRecord(answer.data) ? answer.data : isRecord(answer) ? answer : {});
const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));
const statusOf = (error: unknown) => (isRecord(error) || error instanceof Error ? (error as { status?: unknown }).status : undefined);

export function mountCustomsCard(host: HTMLElement, options: CustomsCardOptions, deps: CustomsCardDeps = APP_CUSTOMS_CARD_DEPS): { refresh(): void } {
  const { lifetime, market } = options;
  // Per mount: a product's codes until one is saved, the product of a variant; failures are asked again.
  const customsByProduct = new Map<string, Promise<TariffCodeEntry[]>>();
  const productByVariant = new Map<string, Promise<string | null>>();

  const status = h("p", { class: "customs-status", role: "status" });
  const rowsList = h("ul", { class: "customs-rows" });
  host.replaceChildren(
    h(
      "section",
      { class: "customs-card", "aria-label": "Zoll" },
      h("h3", { class: "pack-card-title" }, "Zoll", badge(`Drittland ${market}`, "customs-badge")),
      h("p", { class: "customs-intro" }, CUSTOMS_CARD_TEXTS.intro),
      status,
      rowsList,
    ),
  );

  function once<T>(cache: Map<string, Promise<T>>, key: string, load: () => Promise<T>): Promise<T> {
    let pending = cache.get(key);
    if (!pending) {
      pending = load();
      cache.set(key, pending);
      pending.catch(() => cache.delete(key));
    }
    return pending;
  }

  const codesOf = (productId: string) =>
    once(customsByProduct, productId, async () => readTariffCodes(await deps.api.productCustoms(productId, { signal: lifetime.signal })));

  async function productOf(row: CustomsRow): Promise<string | null> {
    if (row.productId) return row.productId;
    if (!row.variantId) return null;
    const variantId = row.variantId;
    return once(productByVariant, variantId, async () => {
      const data = dataOf(await deps.api.variant(variantId, { signal: lifetime.signal }));
      const id = data.product_id ?? data.productId;
      return typeof id === "string" && id.trim() !== "" ? id : null;
    });
  }

  function drawStatus(): void {
    const missing = customsMissingCount(options.lines(), true);
    status.textContent = missing > 0 ? CUSTOMS_CARD_TEXTS.weightsMissing(missing) : CUSTOMS_CARD_TEXTS.weightsComplete;
    status.dataset.tone = missing > 0 ? "warn" : "ok";
  }

  function weightCell(row: CustomsRow): HTMLElement {
    if (row.gramsPerUnit !== null) return h("span", { class: "customs-weight" }, `Gewicht ${row.gramsPerUnit} g`);
    if (!row.variantId) return h("span", { class: "customs-weight is-missing" }, CUSTOMS_CARD_TEXTS.weightUnlinked);
    const variantId = row.variantId;
    const field = h("input", {
      type: "number",
      min: "1",
      step: "1",
      inputMode: "numeric",
      class: "customs-weight-input",
      placeholder: "Gewicht g",
      "aria-label": "Gewicht g",
    });
    const save = h("button", { type: "button", class: "btn btn-small" }, "Speichern");
    save.addEventListener("click", async () => {
      const grams = Number(field.value);
      if (!Number.isFinite(grams) || grams < 1) {
        toast(CUSTOMS_CARD_TEXTS.weightInvalid, { type: "warn", title: "Zoll" });
        return;
      }
      save.disabled = true;
      try {
        const answer = dataOf(await deps.api.variantNetWeight(variantId, { value: grams, unit: "g", source: SOURCE }, { idempotencyKey: deps.newKey() }));
        const stored = typeof answer.grams === "number" && answer.grams > 0 ? answer.grams : grams;
        toast(CUSTOMS_CARD_TEXTS.weightSaved(stored), { title: "Zoll" });
        // The pack view redraws the rows and the finish bar, as long as this order is open.
        if (!lifetime.released) options.setVariantWeight(variantId, stored);
      } catch (error) {
        errorToast(error, "Gewicht");
      } finally {
        save.disabled = false;
      }
    });
    return h("span", { class: "customs-weight is-missing" }, field, save);
  }

  function tariffCell(row: CustomsRow, rowLife: Lifetime): HTMLElement {
    const cell = h("span", { class: "customs-tariff" }, CUSTOMS_CARD_TEXTS.tariffLoading);
    const show = (...children: (Node | string)[]) => {
      if (!rowLife.released) cell.replaceChildren(...children);
    };
    void (async () => {
      let productId: string | null;
      let codes: TariffCodeEntry[];
      try {
        productId = await productOf(row);
        if (!productId) return show(CUSTOMS_CARD_TEXTS.tariffUnlinked);
        codes = await codesOf(productId);
      } catch (error) {
        const status = statusOf(error);
        return show(status === 404 || status === 405 ? CUSTOMS_CARD_TEXTS.tariffElsewhere : CUSTOMS_CARD_TEXTS.tariffUnreadable(messageOf(error)));
      }
      const found = pickTariffCode(codes, market, row.variantId);
      if (found) return show(CUSTOMS_CARD_TEXTS.tariffShown(market, found.code));
      show(...tariffForm(productId));
    })();
    return cell;
  }

  function tariffForm(productId: string): (Node | string)[] {
    const label = `Tarifcode ${market}`;
    const field = h("input", { type: "text", class: "customs-tariff-input", placeholder: label, "aria-label": label, autocomplete: "off", spellcheck: false });
    const save = h("button", { type: "button", class: "btn btn-small" }, "Speichern");
    save.addEventListener("click", async () => {
      const normalized = normalizeTariffCode(field.value);
      if (!normalized.ok) {
        toast(normalized.message, { type: "warn", title: "Zoll" });
        return;
      }
      save.disabled = true;
      try {
        await deps.api.saveProductTariffCode(
          productId,
          { variant_id: "", market, code: normalized.code, source: SOURCE, verified_at: deps.today() },
          { idempotencyKey: deps.newKey() },
        );
        customsByProduct.delete(productId);
        toast(CUSTOMS_CARD_TEXTS.tariffSaved(normalized.code, market), { title: "Zoll" });
        if (!lifetime.released) drawRows();
      } catch (error) {
        errorToast(error, "Tarifcode");
      } finally {
        save.disabled = false;
      }
    });
    return [h("span", { class: "customs-tariff-missing" }, CUSTOMS_CARD_TEXTS.tariffMissing(market)), field, save];
  }

  let rowsLife: Lifetime | null = null;
  let drawnKey: string | null = null;

  function drawRows(): void {
    rowsLife?.release();
    const life = lifetime.child();
    rowsLife = life;
    const rows = customsRows(options.lines());
    drawnKey = customsRowsKey(rows);
    rowsList.replaceChildren(
      ...rows.map((row) =>
        h(
          "li",
          { class: "customs-row", "data-sku": row.sku },
          h("span", { class: "customs-article" }, h("strong", null, row.sku || "—"), " ", row.title),
          weightCell(row),
          tariffCell(row, life),
        ),
      ),
    );
  }

  function refresh(): void {
    if (lifetime.released) return;
    drawStatus();
    if (customsRowsKey(customsRows(options.lines())) !== drawnKey) drawRows();
  }

  options.onLinesChange(refresh);
  refresh();
  return { refresh };
}
