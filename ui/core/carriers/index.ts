// Carrier status: the shared state of reported disruptions, its rules, the dialog and the header light.
export { carrierStatus, onCarrierStatus, refreshCarrierStatus, type CarrierStatusState } from "./carrier-status-state.js";
export { openCarrierStatusDialog } from "./carrier-status-dialog.js";
export { bindCarrierStatusLight } from "./carrier-status-light.js";
