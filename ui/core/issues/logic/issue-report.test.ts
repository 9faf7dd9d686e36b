import { describe, expect, test } from "vitest";
import { createdIssueId, firstPhotoProblem, photoProblem, uploadPhotos, PHOTO_MAX_BYTES } from "./issue-report.js";

describe("photoProblem", () => {
  test.each([
    ["image/gif", 1000, "Nur JPEG, PNG oder WebP."],
    ["image/JPEG", 1000, "Nur JPEG, PNG oder WebP."],
    ["", 1000, "Nur JPEG, PNG oder WebP."],
    ["image/jpeg", 0, "Datei ist leer."],
    ["image/png", 6 * 1024 * 1024, "Größer als 5 MB."],
    ["image/png", PHOTO_MAX_BYTES + 1, "Größer als 5 MB."],
    ["image/jpeg", PHOTO_MAX_BYTES, null],
    ["image/webp", 1, null],
  ])("%s of %i bytes → %s", (type, size, problem) => {
    expect(photoProblem({ name: "f", type, size })).toBe(problem);
  });

  test("the first bad photo is named; valid ones before it do not matter", () => {
    const ok = { name: "ok.jpg", type: "image/jpeg", size: 10 };
    expect(firstPhotoProblem([ok, { name: "gross.png", type: "image/png", size: PHOTO_MAX_BYTES + 1 }])).toBe("gross.png: Größer als 5 MB.");
    expect(firstPhotoProblem([ok])).toBeNull();
  });
});

test.each([
  [{ success: true, data: { issue: { id: "i-1" }, id: "other" } }, "i-1"],
  [{ success: true, data: { id: "i-2" } }, "i-2"],
  [{ success: true, data: { issue: { id: " " } } }, null],
  [{ success: true, data: {} }, null],
  [null, null],
])("created issue id of %j → %s", (answer, id) => {
  expect(createdIssueId(answer)).toBe(id);
});

describe("uploadPhotos", () => {
  test("a failed upload is counted and the next photo is still tried, in order", async () => {
    const sent: string[] = [];
    const tally = await uploadPhotos("i-1", ["a", "b", "c"], async (_id, photo) => {
      sent.push(photo);
      if (photo === "b") throw new Error("413");
    });
    expect(sent).toEqual(["a", "b", "c"]);
    expect(tally).toEqual({ attached: 2, missing: 1 });
  });

  test("an issue without id uploads nothing and reports every photo as missing", async () => {
    let calls = 0;
    expect(await uploadPhotos(null, ["a", "b"], async () => void (calls += 1))).toEqual({ attached: 0, missing: 2 });
    expect(calls).toBe(0);
  });
});
