// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from "vitest";
import { closeAllModals } from "../kit/index.js";
import { openJournalDialog } from "./journal-dialog.js";
import type { JournalEntry } from "./journal-logic.js";
import type { JournalServer } from "./journal-server.js";
import { ApiError } from "../api/error.js";
import { OUTCOME_UNKNOWN_HINT } from "./reverse-dialog.js";
import { ADMIN, JOURNAL, PACKER } from "./journal.fixture.js";

afterEach(() => {
  closeAllModals();
  document.body.innerHTML = "";
});

const rows = () => [...document.querySelectorAll<HTMLElement>(".journal-row")];
const row = (key: string) => document.querySelector<HTMLElement>(`.journal-row[data-key="${key}"]`)!;
const emptyText = () => document.querySelector(".journal-list .empty-text")?.textContent;
const toasts = () => [...document.querySelectorAll(".toast")].map((t) => t.textContent);
const mine = () => document.querySelector<HTMLInputElement>(".journal-mine input")!;
const dialogButton = (text: string) => [...document.querySelectorAll<HTMLButtonElement>(".modal button")].find((b) => b.textContent === text)!;

function fakeServer(entries: JournalEntry[] = JOURNAL): JournalServer & { load: ReturnType<typeof vi.fn>; reverse: ReturnType<typeof vi.fn> } {
  return { load: vi.fn(async () => entries), reverse: vi.fn(async () => ({})) };
}

async function open(role: string, userId: string, server = fakeServer()) {
  openJournalDialog({ warehouseId: "wh-1", userId, role }, server);
  await vi.waitFor(() => expect(document.querySelector(".journal-list .loading")).toBeNull());
  return server;
}

describe("journal dialog", () => {
  it("shows the user's own groups first and all after unticking, without reloading", async () => {
    const server = await open("member", PACKER);
    expect(server.load).toHaveBeenCalledWith("wh-1", expect.any(AbortSignal));
    expect(rows().map((r) => r.dataset.key)).toEqual(["doc:d1", "mov:m4", "doc:d3", "doc:d4"]);
    mine().click();
    expect(rows()).toHaveLength(6);
    expect(server.load).toHaveBeenCalledOnce();
  });

  it("draws a row with its lines, badges and actor", async () => {
    await open("admin", ADMIN);
    mine().click();
    const transfer = row("doc:d1");
    expect(transfer.querySelector(".journal-head")?.textContent).toContain("UmlagerungUM-1Auftrag #1001");
    expect([...transfer.querySelectorAll(".journal-line")].map((l) => l.textContent)).toEqual([
      "+3KS-01KratzbaumA-01 → B-02",
      "+1KS-02NapfA-01 → B-02Charge L7",
      "+2KS-03A-01",
    ]);
    expect(row("doc:d2").textContent).toContain("zurückgenommen");
    expect(row("doc:d2").querySelector(".journal-reverse")).toBeNull();
    expect(row("doc:d9").textContent).toContain("Storno");
    expect(row("doc:d9").querySelector(".journal-reverse")).toBeNull();
    expect(row("doc:d9").querySelector(".journal-note")?.textContent).toBe("falsch gezählt");
    expect(row("mov:m4").querySelector(".journal-meta")?.textContent).toMatch(/^unbekannt · /);
    expect([...document.querySelectorAll(".journal-reverse")]).toHaveLength(2);
    expect(document.querySelector(".journal-hint")?.textContent).toBe(
      "„Rückgängig“ bucht einen Gegenbeleg — die ursprüngliche Buchung bleibt im Journal stehen.",
    );
  });

  it("a member sees no Rückgängig and the hint to report a problem", async () => {
    await open("member", PACKER);
    mine().click();
    expect(document.querySelector(".journal-reverse")).toBeNull();
    expect(document.querySelector(".journal-hint")?.textContent).toBe("Zurücknehmen kann nur ein Inhaber oder Admin. Fehlbuchung? Bitte als Problem melden.");
  });

  it("caps rows at 50 and lines at 6", async () => {
    const many: JournalEntry[] = Array.from({ length: 60 }, (_, i) => ({ movementId: `m${i}`, variantSku: `S${i}`, quantityDelta: 1, actorUserId: PACKER }));
    const big: JournalEntry[] = Array.from({ length: 9 }, (_, i) => ({
      movementId: `b${i}`,
      documentId: "big",
      documentNumber: "UM-9",
      variantSku: `B${i}`,
      quantityDelta: 1,
      actorUserId: PACKER,
    }));
    await open("member", PACKER, fakeServer([...big, ...many]));
    expect(rows()).toHaveLength(50);
    expect(row("doc:big").querySelectorAll(".journal-line")).toHaveLength(6);
    expect(row("doc:big").querySelector(".journal-more")?.textContent).toBe("+3 weitere Positionen");
  });

  it.each([
    [
      "none of 20 is mine",
      Array.from({ length: 20 }, (_, i) => ({ movementId: `m${i}`, actorUserId: ADMIN })),
      "Keine eigenen Buchungen im Ausschnitt — „Nur meine“ abwählen.",
    ],
    ["nothing booked", [], "Noch keine Buchungen."],
  ])("empty state: %s", async (_name, entries, text) => {
    await open("member", PACKER, fakeServer(entries));
    expect(emptyText()).toBe(text);
  });

  it("shows a failed load in the list and reloads on request", async () => {
    const server = fakeServer();
    server.load.mockRejectedValueOnce(new Error("Server nicht erreichbar."));
    await open("member", PACKER, server);
    expect(emptyText()).toBe("Journal nicht abrufbar: Server nicht erreichbar.");
    dialogButton("↻ Aktualisieren").click();
    await vi.waitFor(() => expect(rows()).toHaveLength(4));
  });
});

describe("journal dialog: requests end with it", () => {
  it("closing the dialog while the bookings load aborts the request", async () => {
    const server = fakeServer();
    server.load.mockImplementation(() => new Promise(() => undefined));
    openJournalDialog({ warehouseId: "wh-1", userId: PACKER, role: "member" }, server);
    const signal: AbortSignal = server.load.mock.calls[0][1];
    expect(signal.aborted).toBe(false);
    dialogButton("Schließen").click();
    expect(signal.aborted).toBe(true);
  });
});

describe("reverse dialog", () => {
  async function openReverse(server = fakeServer()) {
    await open("owner", ADMIN, server);
    mine().click();
    row("doc:d1").querySelector<HTMLButtonElement>(".journal-reverse")!.click();
    expect(document.querySelector(".reverse-dialog p")?.textContent).toBe("Umlagerung UM-1 — 3 Positionen");
    return server;
  }
  const reason = () => document.querySelector<HTMLInputElement>(".reverse-reason")!;

  it.each([[""], ["   "]])("refuses the reason %j at its field and sends nothing", async (typed) => {
    const server = await openReverse();
    reason().value = typed;
    dialogButton("Zurücknehmen").click();
    expect(reason().getAttribute("aria-invalid")).toBe("true");
    expect(reason().nextElementSibling?.textContent).toBe("Bitte einen Grund angeben.");
    expect(document.activeElement).toBe(reason());
    expect(toasts()).toEqual([]);
    expect(server.reverse).not.toHaveBeenCalled();
    expect(document.querySelector(".reverse-dialog")).not.toBeNull();
  });

  it("books on Enter in the reason field like the button", async () => {
    const server = await openReverse();
    reason().value = "falscher Zielplatz";
    reason().closest("form")!.requestSubmit();
    expect(server.reverse).toHaveBeenCalledOnce();
    expect(reason().hasAttribute("aria-invalid")).toBe(false);
  });

  it("books the counter-document once, closes the question and reloads", async () => {
    let finish!: () => void;
    const server = fakeServer();
    server.reverse.mockImplementation(() => new Promise<void>((resolve) => (finish = resolve)));
    await openReverse(server);
    reason().value = " falscher Zielplatz ";
    dialogButton("Zurücknehmen").click();
    dialogButton("Zurücknehmen").click();
    expect(server.reverse).toHaveBeenCalledOnce();
    expect(server.reverse).toHaveBeenCalledWith("d1", "falscher Zielplatz", expect.any(String), expect.any(AbortSignal));
    finish();
    await vi.waitFor(() => expect(document.querySelector(".reverse-dialog")).toBeNull());
    expect(toasts()).toContain("Umlagerung UM-1 zurückgenommen.");
    await vi.waitFor(() => expect(server.load).toHaveBeenCalledTimes(2));
  });

  it("keeps the question open when the server refuses", async () => {
    const server = fakeServer();
    server.reverse.mockRejectedValueOnce(Object.assign(new Error("Nur Inhaber und Admins dürfen Buchungen zurücknehmen."), { code: "FORBIDDEN" }));
    await openReverse(server);
    reason().value = "falsch";
    dialogButton("Zurücknehmen").click();
    await vi.waitFor(() => expect(toasts()).toEqual(["ZurücknehmenNur Inhaber und Admins dürfen Buchungen zurücknehmen. (FORBIDDEN)"]));
    expect(document.querySelector(".reverse-dialog")).not.toBeNull();
    expect(server.load).toHaveBeenCalledOnce();
  });

  it("after an unknown outcome a repeat is the same request (same key, reason frozen); after a refusal the next try gets a new key", async () => {
    const server = await openReverse();
    server.reverse
      .mockRejectedValueOnce(new ApiError("Zeitüberschreitung", 0, "OUTCOME_UNKNOWN"))
      .mockRejectedValueOnce(new ApiError("Beleg gesperrt", 409))
      .mockResolvedValueOnce({});
    reason().value = "falscher Zielplatz";
    dialogButton("Zurücknehmen").click();
    await vi.waitFor(() => expect(toasts()).toContain(`Zurücknehmen${OUTCOME_UNKNOWN_HINT}`));
    expect(reason().readOnly).toBe(true);
    dialogButton("Zurücknehmen").click();
    await vi.waitFor(() => expect(server.reverse).toHaveBeenCalledTimes(2));
    dialogButton("Zurücknehmen").click();
    await vi.waitFor(() => expect(server.reverse).toHaveBeenCalledTimes(3));
    const keys = server.reverse.mock.calls.map((call: unknown[]) => call[2]);
    expect(keys[1]).toBe(keys[0]);
    expect(keys[2]).not.toBe(keys[1]);
  });
});
