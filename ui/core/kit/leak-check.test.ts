// @vitest-environment happy-dom
import { afterEach, expect, it } from "vitest";
import { watchLeaks, type LeakWatch } from "./leak-check.fixture.js";
import { toast } from "./toast.js";

let watch: LeakWatch | null = null;
afterEach(() => {
  watch?.stop();
  watch = null;
  document.body.replaceChildren();
});

const noop = () => {};

it.each([
  ["a pending timeout", () => void setTimeout(noop, 1000), ["setTimeout of 1000 ms"]],
  ["a running interval", () => void setInterval(noop, 50), ["setInterval of 50 ms"]],
  ["a listener on the window", () => window.addEventListener("keydown", noop), ['"keydown" listener on window']],
  ["a listener on the document", () => document.addEventListener("pointerdown", noop, true), ['"pointerdown" listener on document']],
  ["a listener on an element outside the view", () => document.body.addEventListener("click", noop), ['"click" listener on BODY']],
  ["an open fetch", () => void fetch("http://127.0.0.1:9/never", { signal: AbortSignal.timeout(60_000) }).catch(noop), ["fetch GET http://127.0.0.1:9/never"]],
])("finds %s", async (_case, start, expected) => {
  watch = watchLeaks();
  start();
  expect(watch.leftovers(document.createElement("div"))).toEqual(expected);
});

it("passes what was ended, what lives inside the view's root, toasts, and probes at zero", async () => {
  let open = 1;
  watch = watchLeaks({ streams: () => open });
  const root = document.body.appendChild(document.createElement("div"));
  const controller = new AbortController();
  clearTimeout(setTimeout(noop, 1000));
  clearInterval(setInterval(noop, 1000));
  await new Promise((resolve) => setTimeout(resolve, 0));
  window.addEventListener("keydown", noop, true);
  window.removeEventListener("keydown", noop, true);
  document.addEventListener("keydown", noop, { signal: controller.signal });
  controller.abort();
  root.appendChild(document.createElement("button")).addEventListener("click", noop);
  toast("Gespeichert");
  expect(watch.leftovers(root)).toEqual(["1 streams"]);
  open = 0;
  expect(watch.leftovers(root)).toEqual([]);
});
