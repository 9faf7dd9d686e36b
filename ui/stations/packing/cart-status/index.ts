// The pack cart status dialog, opened from the packing table's station cart card ("Alle Wagen").
export { openPackwagenStatusDialog } from "./status-dialog.js";
