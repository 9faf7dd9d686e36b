// Carrier status: the shared state of reported disruptions, its rules, the dialog and the header light.
export { carrierStatus, onCarrierStatus, refreshCarrierStatus, type CarrierStatusState } from "./carrier-status-state.js";
