// The fields the chosen carrier needs, drawn from its capabilities: the product select, Pakajo's
// category and tariffs, the extra services, and the reason line after a change to "DHL Paket".
import { h } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import type { ExtraService, ProductOptions, ServiceOption } from "../carriers/logic/carrier-types.js";
import { paketReasonText } from "./logic/parcel-upgrade.js";
import { cheapestTariffId, PAKAJO_PRODUKTCODES, TARIFF_TEXTS, tariffOptionTexts } from "./logic/tariffs.js";

export interface TariffState {
  /** The load key of the options shown (or being loaded); null before the first load. */
  key: string | null;
  options: ServiceOption[];
  loading: boolean;
  error: string | null;
}

export interface CarrierFieldsModel {
  carrierName: string;
  carrierCode: string;
  service: string | null;
  products: ProductOptions | null;
  pakajo: { produktcode: string; weightKnown: boolean; tariffs: TariffState } | null;
  extras: { services: readonly ExtraService[]; selected: readonly string[] } | null;
  /** The reason line, while it is shown. */
  reason: { derived: string; typed: string | null } | null;
  readOnly: boolean;
}

export interface CarrierFieldsActions {
  chooseProduct(code: string): void;
  chooseCategory(code: string): void;
  chooseTariff(id: string): void;
  reloadTariffs(): void;
  toggleExtra(code: string, on: boolean): void;
  typeReason(text: string): void;
}

const field = (label: string, control: HTMLElement, extraClass?: string) =>
  h("label", { class: ["carrier-field", extraClass ?? null] }, h("span", { class: "carrier-label" }, label), control);

function productSelect(model: CarrierFieldsModel, products: ProductOptions, actions: CarrierFieldsActions, lifetime: Lifetime): HTMLElement {
  const select = h(
    "select",
    { class: "carrier-product", disabled: model.readOnly, lifetime, onChange: () => actions.chooseProduct(select.value) },
    products.options.map((option) => h("option", { value: option.code }, `${option.name}${option.isDefault ? " — empfohlen" : ""}`)),
  );
  select.value = model.service ?? products.defaultCode ?? "";
  return field(model.carrierCode === "dhl" ? "DHL-Produkt (nach Zielland vorgewählt)" : `${model.carrierName}-Produkt`, select);
}

function tariffButton(
  option: ServiceOption,
  chosen: boolean,
  cheapest: boolean,
  model: CarrierFieldsModel,
  actions: CarrierFieldsActions,
  lifetime: Lifetime,
): HTMLElement {
  const texts = tariffOptionTexts(option, cheapest);
  return h(
    "button",
    {
      type: "button",
      role: "radio",
      class: ["carrier-tariff", chosen ? "is-selected" : null],
      "aria-checked": String(chosen),
      disabled: model.readOnly,
      dataset: { id: option.id },
      lifetime,
      onClick: () => actions.chooseTariff(option.id),
    },
    h("span", { class: "carrier-tariff-name" }, texts.name),
    texts.badges.map((badge) => h("span", { class: "carrier-tariff-badge" }, badge)),
    texts.facts.map((fact) => h("span", { class: "carrier-tariff-fact" }, fact)),
    texts.price ? h("span", { class: "carrier-tariff-price" }, texts.price) : null,
  );
}

function tariffList(
  model: CarrierFieldsModel,
  pakajo: NonNullable<CarrierFieldsModel["pakajo"]>,
  actions: CarrierFieldsActions,
  lifetime: Lifetime,
): HTMLElement {
  const { tariffs } = pakajo;
  const reload = h(
    "button",
    { type: "button", class: "carrier-tariff-reload", disabled: model.readOnly || tariffs.loading, lifetime, onClick: actions.reloadTariffs },
    TARIFF_TEXTS.reload,
  );
  let body: HTMLElement | HTMLElement[];
  if (!pakajo.weightKnown) body = h("p", { class: "carrier-tariff-note" }, TARIFF_TEXTS.needWeight);
  else if (tariffs.loading) body = h("p", { class: "carrier-tariff-note", role: "status" }, TARIFF_TEXTS.loading);
  else if (tariffs.options.length === 0) body = h("p", { class: "carrier-tariff-note" }, TARIFF_TEXTS.noneNoError);
  else {
    const cheapest = cheapestTariffId(tariffs.options);
    body = tariffs.options.map((option) => tariffButton(option, option.id === model.service, option.id === cheapest, model, actions, lifetime));
  }
  return h(
    "div",
    { class: "carrier-field carrier-tariffs" },
    h("div", { class: "carrier-tariffs-head" }, h("span", { class: "carrier-label" }, TARIFF_TEXTS.tariff), pakajo.weightKnown ? reload : null),
    tariffs.error ? h("div", { class: "carrier-tariff-error", role: "alert" }, tariffs.error) : null,
    h("div", { class: "carrier-tariff-options", role: "radiogroup", "aria-label": TARIFF_TEXTS.tariff }, body),
  );
}

function categorySelect(model: CarrierFieldsModel, produktcode: string, actions: CarrierFieldsActions, lifetime: Lifetime): HTMLElement {
  const select = h(
    "select",
    { class: "carrier-category", disabled: model.readOnly, lifetime, onChange: () => actions.chooseCategory(select.value) },
    PAKAJO_PRODUKTCODES.map((entry) => h("option", { value: entry.code }, entry.label)),
  );
  select.value = produktcode;
  return field(TARIFF_TEXTS.category, select);
}

function extraServices(
  model: CarrierFieldsModel,
  extras: NonNullable<CarrierFieldsModel["extras"]>,
  actions: CarrierFieldsActions,
  lifetime: Lifetime,
): HTMLElement {
  return h(
    "fieldset",
    { class: "carrier-field carrier-extras" },
    h("legend", { class: "carrier-label" }, `${model.carrierName}-Zusatzservices`),
    extras.services.map((service) => {
      const box = h("input", {
        type: "checkbox",
        value: service.code,
        checked: extras.selected.includes(service.code),
        disabled: model.readOnly,
        lifetime,
        onChange: () => actions.toggleExtra(service.code, box.checked),
      });
      return h("label", { class: "carrier-extra" }, box, service.name);
    }),
  );
}

function reasonLine(
  model: CarrierFieldsModel,
  reason: NonNullable<CarrierFieldsModel["reason"]>,
  actions: CarrierFieldsActions,
  lifetime: Lifetime,
): HTMLElement {
  const shown = reason.typed ?? reason.derived;
  const text = h("p", { class: "carrier-reason-text" }, paketReasonText(shown));
  const input = h("input", {
    type: "text",
    class: "carrier-reason-input",
    value: shown,
    disabled: model.readOnly,
    lifetime,
    onInput: () => {
      actions.typeReason(input.value);
      text.textContent = paketReasonText(input.value.trim() || reason.derived);
    },
  });
  return h("div", { class: "carrier-reason" }, text, field("Grund (anpassbar)", input));
}

/** The fields of the chosen carrier; drawn anew after every change of the choice. */
export function carrierFields(model: CarrierFieldsModel, actions: CarrierFieldsActions, lifetime: Lifetime): HTMLElement {
  return h(
    "div",
    { class: "carrier-fields" },
    model.products && model.products.options.length > 0 ? productSelect(model, model.products, actions, lifetime) : null,
    model.pakajo ? [categorySelect(model, model.pakajo.produktcode, actions, lifetime), tariffList(model, model.pakajo, actions, lifetime)] : null,
    model.extras && model.extras.services.length > 0 ? extraServices(model, model.extras, actions, lifetime) : null,
    model.reason ? reasonLine(model, model.reason, actions, lifetime) : null,
  );
}
