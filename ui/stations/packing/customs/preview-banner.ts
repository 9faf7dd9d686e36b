// "🛃 Zoll vorab prüfen" in the carrier card: a customs check of the Pakajo label body as it would
// be sent now, which the server stops before the carrier call, so nothing is booked. Shown only
// for a third country before the label while Pakajo is chosen; another carrier clears it.
import { api as appApi, type Api } from "../../../core/api/api.js";
import { h } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import { ApiError } from "../../../core/api/error.js";
import { carrierServer, labelWarehouseId, type CarrierServer } from "../carriers/carrier-server.js";
import type { PackContext } from "../carriers/logic/carrier-types.js";
import { buildPakajoBody } from "../carriers/logic/label-bodies.js";
import { customsMarket } from "./logic/customs-lines.js";
import { customsPreviewProblem, customsPreviewResult, PREVIEW_TEXTS, type PreviewResult } from "./logic/customs-preview.js";

export interface PreviewBannerOptions {
  /** The pack context the label would be built from now. */
  packContext(): PackContext;
  carrierCode(): string;
  readOnly: boolean;
  hasLabel(): boolean;
}

export interface PreviewBannerDeps {
  api: Api;
  server: CarrierServer;
}

export interface PreviewBanner {
  element: HTMLElement;
  /** The carrier, the order or the label may have changed: show or hide, clear on a carrier change. */
  update(): void;
}

const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

export function customsPreviewBanner(lifetime: Lifetime, options: PreviewBannerOptions, deps?: PreviewBannerDeps): PreviewBanner {
  const { api, server } = deps ?? { api: appApi, server: carrierServer() };
  const button = h("button", { type: "button", class: "btn btn-small customs-preview-button", title: PREVIEW_TEXTS.tooltip }, PREVIEW_TEXTS.button);
  const banner = h("div", { class: "customs-preview-banner", role: "status", hidden: true });
  const element = h("div", { class: "customs-preview", hidden: true }, button, banner);
  let shownFor: string | null = null;
  /** Answers of a run that a carrier change or a later run replaced are dropped. */
  let run = 0;

  function show(result: PreviewResult | null): void {
    banner.hidden = result === null;
    banner.dataset.tone = result?.ok ? "ok" : "warn";
    banner.replaceChildren(...(result?.lines ?? []).map((line) => h("div", { class: "customs-preview-line" }, line)));
  }

  function visible(): boolean {
    const context = options.packContext();
    return !options.readOnly && !options.hasLabel() && options.carrierCode() === "pakajo" && customsMarket(context.order) !== null;
  }

  function update(): void {
    const carrier = options.carrierCode();
    if (carrier !== shownFor) {
      shownFor = carrier;
      run += 1;
      button.disabled = false;
      show(null);
    }
    element.hidden = !visible();
  }

  async function check(): Promise<void> {
    // After the label nothing is left to check: the button goes.
    if (!visible()) return update();
    if (button.disabled) return;
    const context = options.packContext();
    const body: Record<string, unknown> = { ...buildPakajoBody(context, null) };
    const problem = customsPreviewProblem(body);
    if (problem) return show({ ok: false, lines: [problem] });
    const mine = ++run;
    const current = () => mine === run && !lifetime.released;
    button.disabled = true;
    try {
      body.warehouse_id = await labelWarehouseId(server, context);
      const answer = await api.customsPreview(context.orderId, body, { signal: lifetime.signal });
      if (current()) show(customsPreviewResult(answer));
    } catch (error) {
      if (!current()) return;
      // A rejected preview carries its findings; anything else is a failure of the check itself.
      const rejection = error instanceof ApiError && error.payload !== undefined ? customsPreviewResult(error.payload) : null;
      show(rejection && rejection.lines[0] !== PREVIEW_TEXTS.unusable ? rejection : { ok: false, lines: [PREVIEW_TEXTS.failed(messageOf(error))] });
    } finally {
      if (mine === run) button.disabled = false;
    }
  }

  button.addEventListener("click", () => void check(), { signal: lifetime.signal });
  update();
  return { element, update };
}
