// The update service's station side: checks, the install dialog and the sidebar announcement.
export {
  shouldOfferUpdate,
  formatNotes,
  formatBytes,
  downloadProgress,
  isNewerOffer,
  updateSummary,
  type UpdateOffer,
  type UpdateEvent,
  type UpdateSummary,
} from "./update-logic.js";
export { checkForUpdate, downloadAndInstall, relaunchApp, MISSING_HANDLE, type HostUpdater } from "./updater-host.js";
export { openUpdateDialog } from "./update-dialog.js";
export { checkForUpdatesUI, startPeriodicUpdateCheck, announceUpdate, UPDATE_INTERVAL_MS } from "./update-check.js";
