// How the scanner treats the element a key press goes to:
//   captured    – the global capture collects bursts (nothing focused, non-interactive elements, scan fields)
//   shielded    – button-like controls: a burst is taken away from them and delivered as a scan
//   text-entry  – typing belongs to the field and is never touched

export type ScanTargetClass = "captured" | "shielded" | "text-entry";

const SHIELDED_TAGS = new Set(["BUTTON", "A", "SELECT", "OPTION", "SUMMARY"]);
const SHIELDED_INPUT_TYPES = new Set(["button", "submit", "reset", "checkbox", "radio", "range", "file", "color", "image"]);
const SHIELDED_ROLES = new Set(["button", "link", "combobox", "listbox", "option", "checkbox", "radio", "switch", "slider", "spinbutton", "menuitem"]);

export function isScanField(element: Element | null): boolean {
  return element?.getAttribute("data-scan") === "1";
}

/** A scan field served by the global capture rather than by its own field-bound capture. */
export function isCentralScanField(element: Element | null): element is HTMLInputElement {
  return isScanField(element) && element?.getAttribute("data-scan-central") === "1";
}

export function scanTargetClass(element: Element | null): ScanTargetClass {
  if (!element || isScanField(element)) return "captured";
  const tag = element.tagName.toUpperCase();
  const roles = (element.getAttribute("role") ?? "").toLowerCase().split(/\s+/);
  if (SHIELDED_TAGS.has(tag)) return "shielded";
  if (tag === "INPUT") {
    return SHIELDED_INPUT_TYPES.has((element as HTMLInputElement).type.toLowerCase()) ? "shielded" : "text-entry";
  }
  if (roles.some((role) => SHIELDED_ROLES.has(role))) return "shielded";
  if (tag === "TEXTAREA" || roles.includes("textbox") || (element as HTMLElement).isContentEditable) return "text-entry";
  return "captured";
}

export function shouldCaptureScannerTarget(element: Element | null): boolean {
  return scanTargetClass(element) === "captured";
}

export function shouldShieldScannerTarget(element: Element | null): boolean {
  return scanTargetClass(element) === "shielded";
}
