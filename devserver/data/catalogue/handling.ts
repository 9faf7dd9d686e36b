// Handling instructions of some demo articles, as the server's product data holds them for the
// packing table (read-only there): an instruction, a packaging class, inserts, special handling,
// shelf life and shipping class. Keyed by the demo tenant's SKU; every other article has none.
export interface PackHandling {
  instruction?: string;
  packagingClass?: string;
  packagingIds?: string[];
  inserts?: { key: string; quantity?: number }[];
  specialHandling?: string[];
  minimumRemainingShelfLifeDays?: number;
  mhdRequired?: boolean;
  shippingClass?: string;
}

export const HANDLING_BY_SKU: Readonly<Record<string, PackHandling>> = {
  "HF-10": { instruction: "Sack liegend unten in den Karton, nichts Zerbrechliches darauf.", packagingClass: "SCHWER", shippingClass: "SPERRIG" },
  "KB-M": { instruction: "Bett zusammengerollt in Folie, nicht knicken.", packagingIds: ["FOLIE-L"] },
  "VD3-60": { inserts: [{ key: "BEIPACKZETTEL-VD3", quantity: 1 }], minimumRemainingShelfLifeDays: 180 },
  "OM3-90": { specialHandling: ["Vor Wärme schützen"], mhdRequired: true },
  "TK-1L": { instruction: "In Luftpolster wickeln, Deckel nach oben.", packagingClass: "ZERBRECHLICH", inserts: [{ key: "PFLEGEHINWEIS" }] },
  "GS-500": { specialHandling: ["Klinge geschlossen und gesichert"] },
};

/** Bumped whenever the handling data changes; the station only needs it present. */
export const HANDLING_VERSION = "3";
