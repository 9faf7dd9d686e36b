// The pack view's problem report: "⚠ Problem melden" files an issue with photos for the open order.
export { openPackProblemDialog, type PackMismatch, type PackProblemDialogOptions } from "./problem-dialog.js";
