// The finish of the pack view: finish bar, step bar, overrides with a recorded reason, Automatik.
export { mountFinishBar, type FinishBar, type FinishBarOptions, type LabelRun } from "./finish-bar.js";
export type { FinishInputs } from "./finish-state.js";
export type { FinishCalls } from "./finish-server.js";
