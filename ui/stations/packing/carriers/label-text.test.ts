import { describe, expect, it } from "vitest";
import { base64ToBlob, base64ToUtf8, utf8ToBase64 } from "./label-text.js";

describe("label text and bytes", () => {
  it("round-trips a ZPL label far beyond one conversion slice, umlauts included", () => {
    const zpl = `^XA^CI28${"^FO10,10^FDÄrger über Größe^FS".repeat(8000)}^XZ`;
    const base64 = utf8ToBase64(zpl);
    expect(Buffer.from(base64, "base64").toString("utf8")).toBe(zpl);
    expect(base64ToUtf8(base64)).toBe(zpl);
  });

  it("makes a blob of the decoded bytes with the given type, PDF by default", async () => {
    const pdf = base64ToBlob("JVBERi0xLjQK");
    expect(pdf.type).toBe("application/pdf");
    expect(new TextDecoder().decode(await pdf.arrayBuffer())).toBe("%PDF-1.4\n");
    expect(base64ToBlob("iVBORw==", "image/png").type).toBe("image/png");
  });
});
