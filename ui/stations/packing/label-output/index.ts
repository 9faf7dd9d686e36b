// Label output at the packing table: printing a label by the station's profiles, the return
// label and delivery note, the print dialog, the one-off print adjustment, the reprint of the
// station's last label, and labels found again for shipped orders.
export { dispatchPrint, printReturnLabel, type DispatchOptions } from "./dispatch.js";
export { showLabel, showPdfModal, type PdfModalOptions, type ShowLabelOptions } from "./pdf-modal.js";
export { openPrintAdjustment } from "./print-adjustment.js";
export { printDeliveryNote } from "./delivery-note.js";
export { labelFromOrder, findExistingOrderLabel } from "./order-label.js";
export { LAST_LABEL_KEY, rememberLastLabel, lastLabelCard } from "./last-label-card.js";
export { labelProfileSummary } from "./profile-summary.js";
