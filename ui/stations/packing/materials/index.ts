// Packing materials: the card of the pack view and the settings view "Packmittel".
export { mountMaterialCard, type MaterialCard, type MaterialCardOptions, type MaterialEdit, type KeptMaterial } from "./material-card.js";
export { packmittelView } from "./packmittel-view.js";
