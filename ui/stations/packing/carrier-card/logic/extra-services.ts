// The extra services of a carrier (GLS): its defaults are applied once per adapter, after that
// the packer's selection stands, even an empty one.
import type { ExtraService } from "../../carriers/logic/carrier-types.js";

export interface ExtraServiceState {
  selected: readonly string[];
  /** The adapter code the selection was initialised for, or null. */
  initializedFor: string | null;
}

export function resolveExtraServiceDefaults(state: ExtraServiceState, adapterCode: string, services: readonly ExtraService[]): ExtraServiceState {
  if (state.initializedFor === adapterCode) return state;
  const defaults = services.filter((service) => service.isDefault).map((service) => service.code);
  return { selected: defaults.length > 0 ? defaults : state.selected, initializedFor: adapterCode };
}
