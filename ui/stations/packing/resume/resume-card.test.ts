// @vitest-environment happy-dom
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { watchLeaks, type LeakWatch } from "../../../core/kit/leak-check.fixture.js";
import { createLifetime, type Lifetime } from "../../../core/kit/lifetime.js";
import type { ViewContext } from "../../../core/shell/view-contract.js";
import { resumeCard } from "./resume-card.js";
import { PACK_SESSION_KEY } from "./session-store.js";

const NOW = Date.parse("2027-03-01T09:30:00Z");
const ctx = { navigate: vi.fn(async () => true) } as unknown as ViewContext;
const job = (ts: number) =>
  JSON.stringify({ v: 1, ts, view: "pack", cartContext: false, pack: { orderId: "o-1", orderNumber: "1001", packed: [1, 2], want: [2, 2] } });

let life: Lifetime;
let leaks: LeakWatch;
beforeEach(() => {
  vi.useFakeTimers({ now: NOW, toFake: ["Date"] });
  localStorage.clear();
  document.body.replaceChildren();
  life = createLifetime();
  leaks = watchLeaks();
});
afterEach(() => {
  life.release();
  expect(leaks.leftovers(document.body)).toEqual([]);
  leaks.stop();
  vi.useRealTimers();
});

it("shows nothing without a job, and removes a job too old to resume", () => {
  expect(resumeCard(life, ctx)).toBeNull();
  localStorage.setItem(PACK_SESSION_KEY, job(NOW - 43_200_001));
  expect(resumeCard(life, ctx)).toBeNull();
  expect(localStorage.getItem(PACK_SESSION_KEY)).toBeNull();
});

it("names the job and its age; 'Verwerfen' gives it up", () => {
  localStorage.setItem(PACK_SESSION_KEY, job(NOW - 150_000));
  const card = document.body.appendChild(resumeCard(life, ctx)!);
  expect(card.querySelector(".resume-title")!.textContent).toBe("⏸ Unterbrochener Pack-Vorgang");
  expect(card.querySelector(".resume-summary")!.textContent).toBe("Auftrag 1001 — 3 Pos. gepackt (vor 3 min)");
  const buttons = [...card.querySelectorAll("button")].map((button) => button.textContent);
  expect(buttons).toEqual(["▸ Fortsetzen", "Verwerfen"]);
  card.querySelectorAll("button")[1].click();
  expect(card.hidden).toBe(true);
  expect(localStorage.getItem(PACK_SESSION_KEY)).toBeNull();
  expect(ctx.navigate).not.toHaveBeenCalled();
});
