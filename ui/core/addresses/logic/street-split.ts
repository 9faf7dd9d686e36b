// Street and house number for DHL, split locally only in clear standard forms; the server's parser
// and the DHL dry run stay binding, so anything unusual is left unsplit rather than guessed.

export interface StreetParts {
  street: string;
  houseNumber: string;
}

// Digits with an optional letter, then optionally a range (12a-14b), a slash part (12/3, 12/a),
// a fraction (12 1/2) or ½.
const HOUSE_NUMBER = String.raw`\d+[a-z]?(?:\s*[-–—]\s*\d+[a-z]?|\s*/\s*(?:\d+[a-z]?|[a-z])(?![a-z])| \d+/\d+|\s?½)?`;
const WITH_BLANK = new RegExp(String.raw`^(.*?\S)\s+(?:(?:nr|no)\.?\s*)?(${HOUSE_NUMBER})$`, "iu");
const STREET_SUFFIX = "straße|strasse|str\\.?|weg|allee|platz|ring|gasse|damm|ufer|chaussee|stieg|pfad";
const WITHOUT_BLANK = new RegExp(String.raw`^(.*?(?:${STREET_SUFFIX}))(${HOUSE_NUMBER})$`, "iu");
const ONLY_NUMBER = new RegExp(String.raw`^(?:${HOUSE_NUMBER})$`, "iu");
const POST_BOX = /^(?:postfach\b|p\.?\s*o\.?\s*box\b)/i;

function cleanStreet(street: string): string {
  return street
    .replace(/[\s,;]+$/, "")
    .replace(/\s+(?:nr|no)\.?$/i, "")
    .replace(/[\s,;]+$/, "");
}

function cleanHouseNumber(number: string): string {
  return number
    .trim()
    .replace(/[–—]/g, "-")
    .replace(/\s*([-/])\s*/g, "$1");
}

/** The street and house number of `address1` (or a bare house number in `address2`), or null when no clear form applies. */
export function splitStreet(address1: string, address2 = ""): StreetParts | null {
  const line = address1.trim();
  if (line === "" || POST_BOX.test(line)) return null;
  const match = WITH_BLANK.exec(line) ?? WITHOUT_BLANK.exec(line);
  if (match) {
    const street = cleanStreet(match[1]);
    return street === "" ? null : { street, houseNumber: cleanHouseNumber(match[2]) };
  }
  const extra = address2.trim();
  return ONLY_NUMBER.test(extra) ? { street: cleanStreet(line), houseNumber: cleanHouseNumber(extra) } : null;
}
