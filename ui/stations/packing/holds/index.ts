// The hold and release dialogs of the packing table.
export { openHoldDialog, type HoldDialogOptions } from "./hold-dialog.js";
export { openReleaseDialog, type ReleaseDialogOptions } from "./release-dialog.js";
export type { HoldCalls, HoldOrderRef } from "./hold-server.js";
