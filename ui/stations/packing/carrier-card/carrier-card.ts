// Card 2 of the pack view, "Paket & Versandweg": which carrier account, product or tariff and
// extra services the parcel leaves with. A local default first (DHL at home, Pakajo abroad), then
// the shipping profile overlays carrier and product until the packer chooses by hand; a carrier
// that is down is steered around. The fields follow the chosen adapter's capabilities.
import { errorToast, h, toast } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import { avoidDisrupted, incidentFor } from "../../../core/carriers/logic/carrier-status.js";
import type { CarrierAdapter } from "../carriers/carrier-adapter.js";
import type { CarrierCredential, PackContext, ProductOptions } from "../carriers/logic/carrier-types.js";
import { readObject, type Address } from "../logic/order-record.js";
import { trimmedText } from "../logic/order-values.js";
import { orderShopType } from "../logic/order-shippable.js";
import type { MaterialEdit } from "../materials/index.js";
import { openAddressDialog } from "../address/index.js";
import { customsPreviewBanner } from "../customs/index.js";
import { addressCheck } from "./address-check.js";
import { appCarrierCardDeps, type CarrierCardDeps } from "./carrier-card-deps.js";
import type { CarrierCard, CarrierCardOptions, KeptCarrierChoice } from "./carrier-card-types.js";
import { carrierFields, type TariffState } from "./carrier-fields.js";
import { carrierTiles } from "./carrier-tiles.js";
import { askShippingProfile } from "./shipping-profile.js";
import { defaultCarrierCredentialId } from "./logic/carrier-default.js";
import { DECIDE_UNAVAILABLE_HINT, decideHintText, disruptionHint, resolveDecisionSelection, type ShippingDecision } from "./logic/decide-answer.js";
import { DHL_KLEINPAKET_CODE } from "../carriers/logic/dhl-products.js";
import { resolveExtraServiceDefaults, type ExtraServiceState } from "./logic/extra-services.js";
import {
  DHL_PAKET_CODE,
  DHL_WARENPOST_INTERNATIONAL_CODE,
  isSoftFormat,
  KLEINPAKET_UPGRADE_TOAST,
  needsKleinpaketUpgrade,
  paketReason,
  showsPaketReason,
  usesFlatBagDims,
} from "./logic/parcel-upgrade.js";
import { chooseTariff, DEFAULT_PAKAJO_PRODUKTCODE, isBookableTariffId, tariffLoadKey } from "./logic/tariffs.js";

export const WEIGHT_SETTLE_MS = 500;
export const CARRIER_DEVICE_KEYS = Object.freeze({ credential: "wms-pack-credential", order: "wms-pack-credential-order" });

const EMPTY_TARIFFS: TariffState = { key: null, options: [], loading: false, error: null };

export function mountCarrierCard(host: HTMLElement, options: CarrierCardOptions, deps: CarrierCardDeps = appCarrierCardDeps()): CarrierCard {
  const { lifetime, readOnly, material } = options;
  let order = options.order;
  let accounts: CarrierCredential[] = deps.fallbackAccounts();
  /** The profile is asked only once the warehouse's list (or its failure) is known. */
  let accountsKnown = false;
  let credentialId: string | null = null;
  let service: string | null = null;
  let produktcode = DEFAULT_PAKAJO_PRODUKTCODE;
  let extras: ExtraServiceState = { selected: [], initializedFor: null };
  let tariffs: TariffState = EMPTY_TARIFFS;
  let overridden = false;
  let hint: string | null = null;
  let proposedId: string | null = null;
  let decideSeq = 0;
  let typedReason: string | null = null;
  let cameFromSoftFormat = false;
  /** The profile question that waits for the weight field to settle; a bag abroad withdraws it. */
  let settleAsks = false;
  /** A resumed job's choice: laid over the default carrier until the warehouse's accounts are known. */
  let restore = options.restore ?? null;

  const credential = (): CarrierCredential => accounts.find((account) => account.id === credentialId) ?? accounts[0];
  const adapter = (): CarrierAdapter => deps.adapterFor(credential().carrierCode);
  const code = () => credential().carrierCode;
  const frozen = () => readOnly || overridden || options.hasLabel();
  const destination = () => deps.destinationA2(order);

  const tiles = carrierTiles(lifetime, chooseByHand);
  const hintLine = h("p", { class: "carrier-hint", hidden: true });
  const fieldsSlot = h("div", { class: "carrier-fields-slot" });
  const address = addressCheck(
    lifetime,
    {
      correct: () =>
        openAddressDialog({
          order,
          carrier: code(),
          lifetime,
          onSaved: (saved) => {
            order = { ...order, shipping_address: saved };
            options.onAddressSaved?.(saved);
            changed({ recheckAddress: true });
          },
        }),
      hold: options.holdForAddress ?? null,
    },
    options.onChange,
  );
  let fieldsLife: Lifetime | null = null;
  const customsPreview = customsPreviewBanner(lifetime, { packContext, carrierCode: () => code(), readOnly, hasLabel: options.hasLabel });

  function packContext(): PackContext {
    const weightG = options.weightG();
    return {
      orderId: order.id,
      order,
      credential: credential(),
      ...(weightG !== null && weightG > 0 ? { weightG } : {}),
      dimensions: material.dimsMm(),
      service,
      extraServices: extras.selected,
      produktcode: code() === "pakajo" ? produktcode : null,
      warehouseId: options.warehouseId,
      shopType: orderShopType(order) || null,
    };
  }

  /** The adapter's products for this order, when it has a product list. */
  function productsOf(current: CarrierAdapter): ProductOptions | null {
    return current.capabilities.products && current.getProducts ? current.getProducts({ order, shopType: orderShopType(order) || null }) : null;
  }

  /** The adapter's product when the chosen one is not offered, its extra service defaults once. */
  function settleServiceState(): void {
    const current = adapter();
    const products = productsOf(current);
    if (products && products.options.length > 0 && !products.options.some((option) => option.code === service)) service = products.defaultCode;
    if (current.extraServices) extras = resolveExtraServiceDefaults(extras, current.code, current.extraServices);
    material.setDimsRule(
      effectiveProduct() === DHL_KLEINPAKET_CODE && code() === "dhl" ? "kleinpaket" : current.capabilities.dimensions === "required" ? "required" : "optional",
    );
  }

  function effectiveProduct(): string | null {
    return service ?? productsOf(adapter())?.defaultCode ?? null;
  }

  function clearServiceState(): void {
    service = null;
    tariffs = EMPTY_TARIFFS;
  }

  function drawTiles(): void {
    const status = deps.carrierStatus();
    tiles.draw({
      accounts,
      chosenId: credentialId,
      proposedId,
      incidentOf: (carrierCode) => (status.available ? incidentFor(status.incidents, carrierCode) : null),
      disabled: readOnly,
    });
    hintLine.hidden = hint === null;
    hintLine.textContent = hint ? `↪ ${hint}` : "";
  }

  function drawFields(): void {
    fieldsLife?.release();
    fieldsLife = lifetime.child();
    const current = adapter();
    const weightG = options.weightG();
    const withServices = current.capabilities.services && current.getServices;
    fieldsSlot.replaceChildren(
      carrierFields(
        {
          carrierName: current.name,
          carrierCode: current.code,
          service,
          products: productsOf(current),
          pakajo: withServices ? { produktcode, weightKnown: weightG !== null && weightG > 0, tariffs } : null,
          extras: current.extraServices ? { services: current.extraServices, selected: extras.selected } : null,
          reason: showsPaketReason(code(), service, cameFromSoftFormat) ? { derived: paketReason(weightG, material.dimsState()), typed: typedReason } : null,
          readOnly,
        },
        fieldActions,
        fieldsLife,
      ),
    );
  }

  /** After any change of the choice: state settled, card redrawn, tariffs loaded, the owner told. */
  function changed({ recheckAddress = false } = {}): void {
    settleServiceState();
    drawTiles();
    drawFields();
    void loadTariffs();
    customsPreview.update();
    if (recheckAddress && !readOnly) void checkAddress();
    options.onChange();
  }

  /** A carrier that is down gives way to the first one that is not; "degraded" stays chosen. */
  function steerAroundDisruption(): boolean {
    const status = deps.carrierStatus();
    if (!status.available || credentialId === null) return false;
    const avoided = avoidDisrupted(accounts, credentialId, status.states);
    if (!avoided.avoided) return false;
    credentialId = avoided.id;
    clearServiceState();
    hint = disruptionHint(avoided.fromCode ?? "", avoided.toCode ?? "");
    return true;
  }

  function pickDefaultCarrier(): void {
    const stored = deps.store.get(CARRIER_DEVICE_KEYS.order) === order.id ? deps.store.get(CARRIER_DEVICE_KEYS.credential) : null;
    credentialId = defaultCarrierCredentialId(accounts, { destinationA2: destination(), restoredId: stored });
    overridden = stored !== null && credentialId === stored;
    clearServiceState();
    if (!overridden && !options.hasLabel()) steerAroundDisruption();
    if (restore) applyRestore(restore);
  }

  /** Services the chosen adapter does not offer are dropped again when the state settles. */
  function applyRestore(kept: KeptCarrierChoice): void {
    service = kept.service;
    produktcode = kept.produktcode ?? DEFAULT_PAKAJO_PRODUKTCODE;
    extras = { selected: [...kept.extraServices], initializedFor: kept.extraServicesFor };
    cameFromSoftFormat = kept.cameFromSoftFormat;
    typedReason = kept.typedReason;
  }

  function chooseByHand(id: string): void {
    if (readOnly || !accounts.some((account) => account.id === id)) return;
    credentialId = id;
    deps.store.set(CARRIER_DEVICE_KEYS.credential, id);
    deps.store.set(CARRIER_DEVICE_KEYS.order, order.id);
    overridden = true;
    hint = null;
    clearServiceState();
    extras = { selected: [], initializedFor: null };
    changed({ recheckAddress: true });
  }

  const fieldActions = {
    chooseProduct(next: string) {
      if (isSoftFormat(service) && !isSoftFormat(next)) cameFromSoftFormat = true;
      service = next;
      overridden = true;
      changed();
    },
    chooseCategory(next: string) {
      produktcode = next;
      clearServiceState();
      changed();
    },
    chooseTariff(id: string) {
      service = id;
      changed();
    },
    reloadTariffs() {
      tariffs = { ...tariffs, key: null };
      void loadTariffs();
    },
    toggleExtra(extra: string, on: boolean) {
      const selected = extras.selected.filter((entry) => entry !== extra);
      extras = { ...extras, selected: on ? [...selected, extra] : selected };
      options.onChange();
    },
    typeReason(text: string) {
      typedReason = text.trim() || null;
      options.onChange();
    },
  };

  /** Pakajo's tariffs for the weight, once per load key; an answer for an older key is dropped. */
  async function loadTariffs(): Promise<void> {
    const current = adapter();
    const weightG = options.weightG();
    if (!current.capabilities.services || !current.getServices || weightG === null || weightG <= 0 || readOnly) return;
    const shipTo = readObject<Address>(order.shipping_address);
    const key = tariffLoadKey({
      weightG,
      produktcode,
      credentialId: credential().id,
      countryCode: trimmedText(shipTo?.country_code),
      countryName: trimmedText(shipTo?.country),
    });
    if (key === tariffs.key) return;
    tariffs = { key, options: [], loading: true, error: null };
    drawFields();
    try {
      const loaded = await current.getServices(packContext(), { signal: lifetime.signal });
      if (tariffs.key !== key || lifetime.released) return;
      tariffs = { key, options: loaded, loading: false, error: null };
      service = chooseTariff(loaded, service);
      if (loaded.length === 0) toast("Keine Tarife für diese Sendung gefunden.", { type: "warn", title: "Tarife" });
    } catch (error) {
      if (tariffs.key !== key || lifetime.released) return;
      // The key stays: a lasting error is not retried endlessly; "↻ Tarife neu laden" clears it.
      tariffs = { key, options: [], loading: false, error: error instanceof Error ? error.message : String(error) };
      service = null;
      errorToast(error, "Tarife");
    }
    drawFields();
    options.onChange();
  }

  function applyShippingDecision(decision: ShippingDecision): void {
    const selection = resolveDecisionSelection(accounts, decision, { credentialId, service, produktcode });
    proposedId = selection.proposedId;
    hint = decideHintText(decision, selection.proposedId !== null);
    if (!selection.changed) return drawTiles();
    const before = credentialId;
    if (selection.accountChanged) tariffs = EMPTY_TARIFFS;
    ({ credentialId, service, produktcode } = selection);
    steerAroundDisruption();
    changed({ recheckAddress: credentialId !== before });
  }

  /** One request of the shipping profile; answers for an older request, another order or after a hand choice are dropped. */
  async function runShippingDecide(): Promise<void> {
    if (frozen() || !accountsKnown || accounts.length === 0) return;
    const mine = ++decideSeq;
    const stale = () => mine !== decideSeq || frozen() || lifetime.released;
    const question = {
      order,
      land: destination(),
      weightG: options.weightG,
      dimsMm: material.dimsMm,
      shopType: orderShopType(order) || null,
      flatBagDims: () => usesFlatBagDims(material.dimsState()),
    };
    try {
      const decision = await askShippingProfile(deps, question, lifetime.signal, stale);
      if (decision) applyShippingDecision(decision);
    } catch {
      if (stale()) return;
      hint = DECIDE_UNAVAILABLE_HINT;
      drawTiles();
    }
  }

  /** Drops the answer in flight and the question still waiting for the weight to settle. */
  function cancelPendingDecide(): void {
    settleAsks = false;
    decideSeq += 1;
  }

  /** DHL Kleinpaket with a parcel over its size or weight becomes "DHL Paket". */
  function maybeUpgradeFromKleinpaket(): void {
    if (readOnly || options.hasLabel() || !needsKleinpaketUpgrade(code(), service ?? effectiveProduct(), options.weightG(), material.dimsState())) return;
    cameFromSoftFormat = true;
    service = DHL_PAKET_CODE;
    toast(KLEINPAKET_UPGRADE_TOAST, { type: "warn", title: "Versand" });
    changed();
  }

  function onMaterialEdit(edit: MaterialEdit): void {
    if (edit === "typed") return void options.onChange();
    if (edit === "left") {
      maybeUpgradeFromKleinpaket();
      return void runShippingDecide();
    }
    const carton = material.dimsState().carton;
    if (carton?.isEnvelope && destination() !== "DE") {
      // The bag's product stays: no pending profile answer may replace it.
      cancelPendingDecide();
      if (code() === "dhl" && !options.hasLabel()) {
        service = DHL_WARENPOST_INTERNATIONAL_CODE;
        changed();
      }
      return;
    }
    changed();
    void runShippingDecide();
  }

  async function checkAddress(): Promise<void> {
    await address.run(packContext(), adapter());
  }

  host.replaceChildren(
    h(
      "section",
      { class: "carrier-card", "aria-label": "Paket & Versandweg" },
      h("header", { class: "carrier-head" }, h("h3", { class: "pack-card-title" }, "2 Paket & Versandweg"), address.element),
      tiles.element,
      hintLine,
      fieldsSlot,
      customsPreview.element,
      // Parcel and route are one card: the packing material is drawn inside it.
      material.element,
    ),
  );

  // Drawn at once with the fallback list so that a choice always exists; the address check and the
  // profile start once the warehouse's accounts are known.
  pickDefaultCarrier();
  changed();
  material.onEdit(onMaterialEdit);
  let cancelSettle: () => void = () => {};

  deps
    .loadAccounts(options.warehouseId, lifetime.signal)
    .catch((error: unknown) => {
      if (!lifetime.released) errorToast(error, "Carrier-Zugangsdaten");
      return deps.fallbackAccounts();
    })
    .then((loaded) => {
      if (lifetime.released) return;
      accounts = loaded;
      accountsKnown = true;
      if (!overridden || !accounts.some((account) => account.id === credentialId)) pickDefaultCarrier();
      restore = null;
      changed({ recheckAddress: true });
      void runShippingDecide();
    });

  // A status that arrives after drawing steers once more, unless the packer chose or a label exists.
  lifetime.add(
    deps.onCarrierStatus(() => {
      if (!frozen() && steerAroundDisruption()) changed({ recheckAddress: true });
      else drawTiles();
    }),
  );
  deps.refreshCarrierStatus();

  return {
    choice() {
      const dims = material.dimsState();
      return {
        credential: credential(),
        adapter: adapter(),
        service,
        extraServices: [...extras.selected],
        produktcode: code() === "pakajo" ? produktcode : null,
        dimsMm: material.dimsMm(),
        carton: dims.carton,
        flatBagDims: usesFlatBagDims(dims),
        cameFromSoftFormat,
        parcelReason: showsPaketReason(code(), service, cameFromSoftFormat) ? (typedReason ?? paketReason(options.weightG(), dims)) : null,
        addressResult: address.result(),
      };
    },
    ready: () => code() !== "pakajo" || isBookableTariffId(service),
    decideOnce: () => runShippingDecide(),
    weightChanged() {
      if (readOnly) return;
      maybeUpgradeFromKleinpaket();
      cancelSettle();
      settleAsks = true;
      cancelSettle = lifetime.setTimeout(() => {
        drawFields();
        void loadTariffs();
        if (settleAsks) void runShippingDecide();
      }, WEIGHT_SETTLE_MS);
    },
    kept: () => ({
      service,
      produktcode: code() === "pakajo" ? produktcode : null,
      extraServices: [...extras.selected],
      extraServicesFor: extras.initializedFor,
      cameFromSoftFormat,
      typedReason,
    }),
  };
}
