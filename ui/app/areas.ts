// The station areas, one line each. Every area's index exports its views by route id as `VIEWS`.
export * as packing from "../stations/packing/index.js";
export * as settings from "../stations/settings/index.js";
