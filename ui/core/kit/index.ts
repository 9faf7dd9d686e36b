// The UI kit: building blocks every view of the station application uses.
export { h, clear, escapeHtml, appendChildren, type Child, type Attributes } from "./dom.js";
export { fmtDate, fmtMoney, shortId } from "./logic/format.js";
export { toast, errorToast, errorToastText, type ToastType, type ToastOptions } from "./toast.js";
export { guard } from "./guard.js";
export { openModal, closeAllModals, hasOpenModal, type ModalConfig, type ModalAction, type ModalHandle } from "./modal.js";
export { confirmModal } from "./confirm-modal.js";
export { multiSelect, type MultiSelectConfig, type MultiSelectOption } from "./multi-select.js";
export { choiceTiles, type ChoiceTile, type ChoiceTilesElement } from "./choice-tiles.js";
export { copyButton } from "./copy-button.js";
export { ident, type IdentKind } from "./ident.js";
export { badge } from "./badge.js";
export { loading, empty } from "./placeholders.js";
export { beep, TONES, type BeepKind } from "./beep.js";
export { iconSvg, hasIcon, icon, ICON_NAMES } from "./icons.js";
export { dateField, type DateFieldConfig, type DateFieldElement } from "./date-field.js";
export { openImageLightbox, closeImageLightbox, type LightboxConfig, type LightboxImage } from "./lightbox.js";
export { installTooltips } from "./tooltip.js";
export { validateForm, checkControls, markControl, controlProblem } from "./form-validation.js";
