// QR codes (ISO/IEC 18004) of addresses and location codes. The encoder is the vendored
// qrcode-generator: the start document's import map points the bare name at /vendor/qrcode.mjs,
// while tsc and vitest resolve the npm package of the same name.
import qrcode from "qrcode-generator";

/** Light modules on every side, as readers expect. */
const QUIET_ZONE = 4;

/**
 * The code as rows of dark (true) and light modules: level M, the smallest version that holds
 * the text, one byte-mode segment with one byte per character (its code modulo 256).
 */
export function qrMatrix(text: string): boolean[][] {
  const code = qrcode(0, "M");
  code.addData(text, "Byte");
  code.make();
  const count = code.getModuleCount();
  return Array.from({ length: count }, (_, row) => Array.from({ length: count }, (_, column) => code.isDark(row, column)));
}

/** A square vector picture of the code, `size` × `size`, black on white with crisp edges. */
export function qrSvg(text: string, { size = 260 }: { size?: number } = {}): string {
  const matrix = qrMatrix(text);
  const extent = matrix.length + 2 * QUIET_ZONE;
  let path = "";
  matrix.forEach((row, y) => {
    // One rectangle per horizontal run of dark modules.
    for (let x = 0; x < row.length; x++) {
      if (!row[x]) continue;
      const start = x;
      while (x + 1 < row.length && row[x + 1]) x++;
      const run = x - start + 1;
      path += `M${start + QUIET_ZONE} ${y + QUIET_ZONE}h${run}v1h-${run}z`;
    }
  });
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" class="qr-code" viewBox="0 0 ${extent} ${extent}" width="${Number(size)}" height="${Number(size)}" ` +
    `shape-rendering="crispEdges" role="img" aria-label="QR-Code zum Foto-Upload">` +
    `<rect width="${extent}" height="${extent}" fill="#fff"/><path d="${path}" fill="#000"/></svg>`
  );
}
