import { describe, expect, test } from "vitest";
import { collectVariantImages, imageLoadKind, pickProductImageRecord, pickVariantImageRecord, safeImageUrl } from "./variant-images.js";

describe("safeImageUrl", () => {
  test.each([
    [" /media/v1.jpg ", "/media/v1.jpg"],
    ["https://cdn.example.com/a.png", "https://cdn.example.com/a.png"],
    ["HTTPS://cdn.example.com/a.png", "HTTPS://cdn.example.com/a.png"],
    ["http://cdn.example.com/a.png", null],
    ["//cdn.example.com/a.png", null],
    ["/\\cdn.example.com/a.png", null],
    ["https:///a.png", null],
    ["javascript:alert(1)", null],
    ["data:image/png;base64,AAAA", null],
    ["/media/a\n.jpg", null],
    ["media/a.jpg", null],
    ["", null],
    [42, null],
  ])("%j → %s", (value, url) => {
    expect(safeImageUrl(value)).toBe(url);
  });

  test("paths load through the authenticated media path, HTTPS directly", () => {
    expect(imageLoadKind("/media/v1.jpg")).toBe("authenticated");
    expect(imageLoadKind("https://cdn.example.com/a.png")).toBe("direct");
  });
});

test("images in order, the same image as variant and product image shown once, unsafe ones dropped", () => {
  const record = {
    image_src: "/media/v.jpg",
    expand: { image: { src: "/media/v.jpg" }, images: [{ src: "https://cdn.example.com/2.jpg" }, { src: "http://cdn.example.com/3.jpg" }, "junk"] },
    product_image_src: "https://cdn.example.com/2.jpg",
  };
  expect(collectVariantImages(record)).toEqual([
    { src: "/media/v.jpg", kind: "variant" },
    { src: "https://cdn.example.com/2.jpg", kind: "variant" },
  ]);
  expect(collectVariantImages({ product_image_src: "/media/p.jpg" })).toEqual([{ src: "/media/p.jpg", kind: "product" }]);
});

describe("exact identity", () => {
  const a = { id: "v1", product_id: "p1", image_src: "/a.jpg", product_image_src: "/p.jpg" };
  test.each([
    ["one entry with the id", [a, { id: "v2" }], "v1", a],
    ["two entries with the same id give none", [a, { ...a }], "v1", null],
    ["no entry", [{ id: "v2" }], "v1", null],
  ])("%s", (_name, list, id, record) => {
    expect(pickVariantImageRecord(list, id)).toEqual(record);
  });

  test("the product image comes only from an entry of that product, reduced to that image", () => {
    const list = [{ id: "x", product_id: "p2", product_image_src: "/other.jpg" }, { id: "v0", productId: "p1", product_image_src: " " }, a];
    expect(pickProductImageRecord(list, "p1")).toEqual({ product_image_src: "/p.jpg" });
    expect(pickProductImageRecord(list, "p3")).toBeNull();
  });
});
