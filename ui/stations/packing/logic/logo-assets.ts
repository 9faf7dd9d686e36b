// Where the station application serves the marketplace and channel logos.
export const LOGO_BASE = "/assets/logos/";

export function logoSrc(file: string): string {
  return LOGO_BASE + file;
}
