// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fakeServer, jsonResponse, type SentRequest } from "../../../core/api/api.fixture.js";
import { deferred } from "../../../core/deferred.fixture.js";
import type { IssueFilingCalls } from "../../../core/issues/issue-filing.js";
import { closeAllModals } from "../../../core/kit/index.js";
import { watchLeaks, type LeakWatch } from "../../../core/kit/leak-check.fixture.js";
import { createLifetime, type Lifetime } from "../../../core/kit/lifetime.js";
import type { OrderRecord } from "../logic/order-record.js";
import { OUTCOME_UNKNOWN_HINT, openPackProblemDialog, type PackMismatch } from "./problem-dialog.js";

const ORDER = { id: "0b7c2a4e-1111-4222-8333-444455556666", order_number: "#1042" } as OrderRecord;
const CREATE_URL = "https://wms.example.test/api/tenant/issues";
const created = (body: Record<string, unknown>) => jsonResponse(201, { success: true, data: body });
const attached = () => jsonResponse(201, { success: true, data: { attachment: { id: "att-1" } } });
const refused = () => jsonResponse(500, { success: false, error: "Upload fehlgeschlagen.", code: "UPLOAD_FAILED" });

let leaks: LeakWatch;
let owner: Lifetime;
beforeEach(() => {
  document.body.replaceChildren();
  leaks = watchLeaks();
  owner = createLifetime();
});
afterEach(async () => {
  try {
    owner.release();
    closeAllModals();
    await settle();
    expect(leaks.leftovers()).toEqual([]);
  } finally {
    leaks.stop();
  }
});

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
const dialog = () => document.querySelector<HTMLElement>(".modal");
const button = (text: string) => [...document.querySelectorAll<HTMLButtonElement>(".modal button")].find((b) => b.textContent === text)!;
const control = <T extends Element>(selector: string) => document.querySelector<T>(`.modal ${selector}`)!;
const toasts = () =>
  [...document.querySelectorAll(".toast")].map((toast) => ({ type: toast.className.match(/toast-(ok|warn|error)/)?.[1], text: toast.textContent }));
const creates = (sent: SentRequest[]) => sent.filter((request) => request.method === "POST" && request.url === CREATE_URL);
const uploads = (sent: SentRequest[]) => sent.filter((request) => request.url.endsWith("/attachments"));

function photo(name: string, type: string, size = 64): File {
  return new File([new Uint8Array(size).fill(7)], name, { type });
}

/** What the file dialog does: hands the input its files and says it changed. */
function choose(...files: File[]): void {
  const input = control<HTMLInputElement>(".photo-files");
  Object.defineProperty(input, "files", { value: files, configurable: true });
  input.dispatchEvent(new Event("change", { bubbles: true }));
}

interface OpenOptions {
  mismatch?: PackMismatch | null;
  server?: ReturnType<typeof fakeServer>;
  calls?: IssueFilingCalls;
}

function open({ mismatch = { kind: "wrong-item", code: "4006381333931" }, server = fakeServer(), calls = server.api }: OpenOptions = {}) {
  const onReported = vi.fn();
  openPackProblemDialog({ lifetime: owner, order: ORDER, mismatch, onReported, calls });
  return { server, onReported };
}

describe("pack problem dialog", () => {
  it("names the order, presets Art and Code from the mismatch, ties every label to its field and focuses the note", async () => {
    open({ mismatch: { kind: "over-qty", code: "XYZ-9" } });
    await settle();
    expect(dialog()?.querySelector(".modal-title")?.textContent).toBe("⚠ Problem melden — Auftrag #1042");
    expect(dialog()?.querySelector(".problem-hint")?.textContent).toBe("Wird als Issue (reason-codiert) zum Auftrag #1042 angelegt.");
    const labelled = [...dialog()!.querySelectorAll("label.field")].map((label) => [
      label.querySelector(".field-label")?.textContent,
      label.querySelector("select, input, textarea")?.className,
    ]);
    expect(labelled).toEqual([
      ["Art", "problem-kind"],
      ["Schweregrad", "problem-severity"],
      ["Code", "problem-code"],
      ["Notiz", "problem-note"],
    ]);
    expect(control<HTMLSelectElement>(".problem-kind").value).toBe("over-qty");
    expect([...control<HTMLSelectElement>(".problem-kind").options].map((o) => o.textContent)).toEqual([
      "🔀 Falsches Produkt",
      "➕ Überzählige Menge",
      "❓ Position fehlt",
    ]);
    expect(control<HTMLSelectElement>(".problem-severity").value).toBe("MEDIUM");
    expect(control<HTMLInputElement>(".problem-code").value).toBe("XYZ-9");
    expect(control<HTMLInputElement>(".photo-files").accept).toBe("image/jpeg,image/png,image/webp");
    expect(control<HTMLInputElement>(".photo-files").multiple).toBe(true);
    expect(document.activeElement).toBe(control(".problem-note"));
  });

  it("refuses a bad photo with its name and problem and sends nothing; removing it lets the report go", async () => {
    const { server, onReported } = open();
    choose(photo("karton.jpg", "image/jpeg"), photo("regal.gif", "image/gif"));
    expect([...document.querySelectorAll(".photo-item.photo-bad .photo-problem")].map((line) => line.textContent)).toEqual(["Nur JPEG, PNG oder WebP."]);
    button("Melden").click();
    await settle();
    expect(toasts()).toEqual([{ type: "warn", text: "Problem melden" + "regal.gif: Nur JPEG, PNG oder WebP." }]);
    expect(server.sent).toEqual([]);
    expect(dialog()).not.toBeNull();

    document.querySelector<HTMLButtonElement>(".photo-bad .photo-remove")!.click();
    server.reply(created({ issue: { id: "issue-7" } }), attached());
    button("Melden").click();
    await vi.waitFor(() => expect(onReported).toHaveBeenCalledOnce());
    expect(uploads(server.sent)).toHaveLength(1);
  });

  it("files the built issue once under one key, however often Melden is pressed while it runs", async () => {
    const server = fakeServer();
    const gate = deferred();
    const calls = {
      createIssue: async (...args: Parameters<typeof server.api.createIssue>) => {
        await gate.promise;
        return server.api.createIssue(...args);
      },
      uploadIssuePhoto: (...args: Parameters<typeof server.api.uploadIssuePhoto>) => server.api.uploadIssuePhoto(...args),
    };
    const { onReported } = open({ server, calls });
    control<HTMLSelectElement>(".problem-severity").value = "HIGH";
    control<HTMLTextAreaElement>(".problem-note").value = "  Karton eingedrückt ";
    server.reply(created({ issue: { id: "issue-7" } }));

    button("Melden").click();
    button("Melden").click();
    control(".problem-code").dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true, cancelable: true }));
    expect(button("Melden").disabled).toBe(true);
    gate.resolve();
    await vi.waitFor(() => expect(onReported).toHaveBeenCalledOnce());

    expect(creates(server.sent)).toHaveLength(1);
    const [request] = creates(server.sent);
    expect(request.headers.get("Idempotency-Key")).toMatch(/^[0-9a-f-]{36}$/);
    expect(JSON.parse(String(request.body))).toEqual({
      orderId: ORDER.id,
      category: "FALSCHES_PRODUKT",
      severity: "HIGH",
      title: "Falsches Produkt am Packtisch — Auftrag #1042",
      description: `Packtisch-Abweichung bei Auftrag #1042 (${ORDER.id}). Gescannt/Betroffen: 4006381333931. Karton eingedrückt`,
    });
    expect(dialog()).toBeNull();
    expect(toasts()).toEqual([{ type: "ok", text: "Problem gemeldet" }]);
  });

  it.each([
    {
      name: "all photos attached",
      answer: { issue: { id: "i-1" } },
      uploads: [attached(), attached()],
      sent: 2,
      toast: { type: "ok", text: "Problem gemeldet mit 2 Foto(s)" },
    },
    {
      name: "the first upload fails, the second is still tried",
      answer: { issue: { id: "i-1" } },
      uploads: [refused(), attached()],
      sent: 2,
      toast: { type: "warn", text: "Problem gemeldet — 1 Foto(s) nicht angehängt; bitte im Fall unter „Probleme“ nachreichen." },
    },
    {
      name: "the id only directly in data",
      answer: { id: "i-2" },
      uploads: [attached(), attached()],
      sent: 2,
      toast: { type: "ok", text: "Problem gemeldet mit 2 Foto(s)" },
    },
    {
      name: "an answer without id: no upload, all photos missing",
      answer: {},
      uploads: [],
      sent: 0,
      toast: { type: "warn", text: "Problem gemeldet — 2 Foto(s) nicht angehängt; bitte im Fall unter „Probleme“ nachreichen." },
    },
  ])("uploads one by one and tallies: $name", async ({ answer, uploads: replies, sent, toast }) => {
    const { server, onReported } = open();
    choose(photo("a.jpg", "image/jpeg"), photo("b.webp", "image/webp", 5 * 1024 * 1024));
    server.reply(created(answer), ...replies);
    button("Melden").click();
    await vi.waitFor(() => expect(onReported).toHaveBeenCalledOnce());
    const posted = uploads(server.sent);
    expect(posted).toHaveLength(sent);
    const id = (answer as { issue?: { id: string }; id?: string }).issue?.id ?? (answer as { id?: string }).id;
    posted.forEach((request, i) => {
      expect(request.url).toBe(`${CREATE_URL}/${id}/attachments`);
      expect(((request.body as FormData).get("file") as File).name).toBe(["a.jpg", "b.webp"][i]);
    });
    expect(toasts()).toEqual([toast]);
  });

  it("a lost answer keeps the report: fields frozen, Melden sends the same request under the same key", async () => {
    const { server, onReported } = open({ mismatch: null });
    control<HTMLTextAreaElement>(".problem-note").value = "Artikel fehlt im Regal";
    server.reply(new TypeError("Failed to fetch"));
    button("Melden").click();
    await vi.waitFor(() => expect(toasts()).toEqual([{ type: "error", text: "Problem melden" + OUTCOME_UNKNOWN_HINT }]));
    expect(dialog()).not.toBeNull();
    expect(button("Melden").disabled).toBe(false);
    expect(control<HTMLSelectElement>(".problem-kind").disabled).toBe(true);
    expect(control<HTMLTextAreaElement>(".problem-note").readOnly).toBe(true);

    server.reply(created({ issue: { id: "issue-9" } }));
    button("Melden").click();
    await vi.waitFor(() => expect(onReported).toHaveBeenCalledOnce());
    const [first, second] = creates(server.sent);
    expect(second.headers.get("Idempotency-Key")).toBe(first.headers.get("Idempotency-Key"));
    expect(second.body).toBe(first.body);
  });

  it("an answered refusal shows the error toast, keeps the input and makes the next try a new request", async () => {
    const { server, onReported } = open();
    server.reply(jsonResponse(422, { success: false, error: "Titel zu lang.", code: "VALIDATION_ERROR" }));
    button("Melden").click();
    await vi.waitFor(() => expect(toasts()).toEqual([{ type: "error", text: "Problem melden" + "Titel zu lang. (VALIDATION_ERROR)" }]));
    expect(control<HTMLTextAreaElement>(".problem-note").readOnly).toBe(false);
    expect(button("Melden").disabled).toBe(false);

    server.reply(created({ issue: { id: "issue-3" } }));
    button("Melden").click();
    await vi.waitFor(() => expect(onReported).toHaveBeenCalledOnce());
    const [first, second] = creates(server.sent);
    expect(second.headers.get("Idempotency-Key")).not.toBe(first.headers.get("Idempotency-Key"));
  });

  it("closing the dialog while its photos are sent still reports the created issue", async () => {
    const server = fakeServer();
    const upload = deferred();
    const calls = {
      createIssue: (...args: Parameters<typeof server.api.createIssue>) => server.api.createIssue(...args),
      uploadIssuePhoto: async (...args: Parameters<typeof server.api.uploadIssuePhoto>) => {
        await upload.promise;
        return server.api.uploadIssuePhoto(...args);
      },
    };
    const { onReported } = open({ server, calls });
    choose(photo("a.jpg", "image/jpeg"));
    server.reply(created({ issue: { id: "issue-5" } }), attached());
    button("Melden").click();
    await vi.waitFor(() => expect(creates(server.sent)).toHaveLength(1));
    document.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true, cancelable: true }));
    expect(dialog()).toBeNull();
    upload.resolve();
    await vi.waitFor(() => expect(onReported).toHaveBeenCalledOnce());
    expect(toasts()).toEqual([{ type: "ok", text: "Problem gemeldet mit 1 Foto(s)" }]);
  });

  it("Escape closes without sending, and so does the end of the order it belongs to", async () => {
    const { server } = open();
    document.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true, cancelable: true }));
    expect(dialog()).toBeNull();
    open({ server });
    expect(dialog()).not.toBeNull();
    owner.release();
    expect(dialog()).toBeNull();
    expect(server.sent).toEqual([]);
  });
});
