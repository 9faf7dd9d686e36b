// The UI kit in a real browser: real key events at scanner speed, dialog focus, the image viewer,
// selects that shorten their text.
// Fixtures are built in a blank page of the devserver's origin from the compiled kit modules.
import { beforeEach, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { openFixturePage, useStationBrowser, type AppServer } from "../support/browser.js";
import { layoutProblems } from "../support/layout-check.js";

const station = useStationBrowser({ resetServer: false });
let server: AppServer;
let page: Page;
beforeEach(async () => {
  ({ server, page } = station);
});

/** Reads a value the fixture keeps on `window.fixture`. */
const fixture = <T>(name: string) => page.evaluate((key) => (window as unknown as { fixture: Record<string, unknown> }).fixture[key], name) as Promise<T>;
const activeId = () => page.evaluate(() => document.activeElement?.id ?? "");

describe("scanner capture with real key events", () => {
  const CODE = "ABC123456789";
  /** Largest gap between two keys of a burst the scanner still joins (its default is 45 ms). */
  const BURST_GAP_LIMIT_MS = 40;
  /** The scanner swallows an Enter this soon after a burst ended by pause (80 ms plus 8 ms timer lateness). */
  const SUFFIX_LIMIT_MS = 80;
  /** The scanner's pause that ends a burst without Enter (the kit's default). */
  const SCANNER_PAUSE_MS = 120;

  interface Timeline {
    keys: [string, number][];
    scans: [string, number][];
    clicks: number;
    submits: number;
    entersSeen: number;
  }

  beforeEach(async () => {
    await openFixturePage(
      page,
      server,
      `<button id="pack">Packen</button>
       <form id="form"><input id="name" placeholder="Name"><button id="submit">Senden</button></form>`,
    );
    await page.evaluate(`(async () => {
      const { initScanner } = await import("/core/scanner/scanner.js");
      const { dispatchStationScan, onStationScan } = await import("/core/scanner/scan-events.js");
      const fixture = (window.fixture = {});
      fixture.reset = () => Object.assign(fixture, { keys: [], scans: [], clicks: 0, submits: 0, entersSeen: 0 });
      fixture.reset();
      window.addEventListener("keydown", (event) => fixture.keys.push([event.key, performance.now()]), true);
      initScanner((code) => dispatchStationScan(code));
      onStationScan((code) => fixture.scans.push([code, performance.now()]));
      document.getElementById("pack").addEventListener("click", () => fixture.clicks++);
      document.getElementById("form").addEventListener("submit", (event) => {
        event.preventDefault();
        fixture.submits++;
      });
      document.addEventListener("keydown", (event) => {
        if (event.key === "Enter") fixture.entersSeen++;
      });
    })()`);
  });

  /** Twelve characters 10 ms apart, as a keyboard-wedge scanner types them. */
  const typeBurst = () => page.keyboard.type(CODE, { delay: 10 });
  const pressEnterAfter = async (ms: number) => {
    await page.waitForTimeout(ms);
    await page.keyboard.press("Enter");
  };
  /** Waits until a burst ended by its pause has been delivered. */
  const scanDelivered = () => page.waitForFunction(() => (window as unknown as { fixture: Timeline }).fixture.scans.length > 0, null, { polling: 5 });

  const largestGap = (keys: [string, number][]) => Math.max(...keys.slice(1).map(([, time], index) => time - keys[index][1]));
  const burstAtSpeed = (timeline: Timeline) => largestGap(timeline.keys) <= BURST_GAP_LIMIT_MS;
  const enterTime = (timeline: Timeline) => timeline.keys.find(([key]) => key === "Enter")?.[1] ?? Number.NaN;
  const burstKeysAtSpeed = (timeline: Timeline) => largestGap(timeline.keys.filter(([key]) => key !== "Enter")) <= BURST_GAP_LIMIT_MS;

  /**
   * Types until the keys arrived with the timing the case is about: a busy machine can stall one
   * key event beyond any scanner's gap, which says nothing about the capture. Then reports what
   * reached the page.
   */
  async function typedAtSpeed(typeIt: () => Promise<void>, timingHeld: (timeline: Timeline) => boolean): Promise<Timeline> {
    let timeline: Timeline | null = null;
    for (let attempt = 0; attempt < 4; attempt++) {
      await page.waitForTimeout(300); // lets any scanner timer of an earlier attempt run out
      await page.evaluate(`window.fixture.reset()`);
      await typeIt();
      await page.waitForTimeout(300);
      timeline = (await page.evaluate(`window.fixture`)) as Timeline;
      if (timingHeld(timeline)) return timeline;
    }
    throw new Error(`keys never arrived at scanner speed: ${JSON.stringify(timeline?.keys)}`);
  }

  it("delivers a burst with Enter as one 'wms-scan' while nothing is focused; the Enter reaches nothing", async () => {
    const timeline = await typedAtSpeed(async () => {
      await typeBurst();
      await pressEnterAfter(10);
    }, burstAtSpeed);
    expect(timeline.scans.map(([code]) => code)).toEqual([CODE]);
    expect(timeline.entersSeen).toBe(0);
    expect(timeline.clicks).toBe(0);
  });

  it("takes the burst away from a focused button: one scan, no click", async () => {
    await page.focus("#pack");
    const timeline = await typedAtSpeed(async () => {
      await typeBurst();
      await pressEnterAfter(10);
    }, burstAtSpeed);
    expect(timeline.scans.map(([code]) => code)).toEqual([CODE]);
    expect(timeline.clicks).toBe(0);
    expect(await activeId()).toBe("pack");
  });

  it("swallows the scanner's own Enter 50 ms after a burst ended by pause", async () => {
    await page.focus("#pack");
    const timeline = await typedAtSpeed(
      async () => {
        // The burst ends by its pause; the Enter follows 50 ms later. Timed on the driver's
        // side, without a round trip to the page in between, which a busy machine stretches.
        await typeBurst();
        await pressEnterAfter(SCANNER_PAUSE_MS + 50);
      },
      (typed) => burstKeysAtSpeed(typed) && typed.scans.length === 1 && enterTime(typed) - typed.scans[0][1] <= SUFFIX_LIMIT_MS,
    );
    expect(timeline.scans.map(([code]) => code)).toEqual([CODE]);
    expect(timeline.clicks).toBe(0);
  });

  it.each([
    ["clicks a focused button", "#pack", "clicks"],
    ["submits a form from its focused submit button", "#submit", "submits"],
  ] as const)("a slow Enter 200 ms after a burst ended by pause %s", async (_case, selector, counter) => {
    await page.focus(selector);
    const timeline = await typedAtSpeed(async () => {
      await typeBurst();
      await scanDelivered();
      await pressEnterAfter(200);
    }, burstKeysAtSpeed);
    expect(timeline.scans.map(([code]) => code)).toEqual([CODE]);
    expect(timeline[counter]).toBe(1);
  });

  it("leaves typing in a text input alone", async () => {
    await page.focus("#name");
    await page.keyboard.type("Jonas", { delay: 10 });
    await page.waitForTimeout(300);
    expect(await page.inputValue("#name")).toBe("Jonas");
    expect(await page.evaluate(`window.fixture.scans.length`)).toBe(0);
  });
});

describe("dialogs", () => {
  beforeEach(async () => {
    await openFixturePage(page, server, `<button id="opener">Öffnen</button>`);
    await page.focus("#opener");
  });

  /** Opens a dialog whose body is one input with the given id, plus an "OK" action. */
  const openDialog = (title: string, inputId: string) =>
    page.evaluate(`(async () => {
      const kit = await import("/core/kit/index.js");
      kit.openModal({ title: ${JSON.stringify(title)}, body: kit.h("input", { id: ${JSON.stringify(inputId)} }), actions: [{ label: "OK" }] });
    })()`);
  const dialogTitles = () => page.$$eval(".modal-layer .modal-title", (titles) => titles.map((title) => title.textContent));
  const focusIs = (id: string) => page.waitForFunction((wanted) => document.activeElement?.id === wanted, id);

  it("moves focus into each dialog; Escape closes only the top one and focus returns", async () => {
    await openDialog("Auftrag", "first");
    await focusIs("first");
    await openDialog("Wirklich?", "second");
    await focusIs("second");
    expect(await page.$$eval(".modal-layer", (layers) => layers.map((layer) => (layer as HTMLElement).inert))).toEqual([true, false]);

    await page.keyboard.press("Escape");
    expect(await dialogTitles()).toEqual(["Auftrag"]);
    await focusIs("first");

    await page.keyboard.press("Escape");
    expect(await dialogTitles()).toEqual([]);
    await focusIs("opener");
  });

  it("keeps Tab and Shift+Tab inside the top dialog", async () => {
    await openDialog("Gewicht", "weight");
    await focusIs("weight");
    const focusedLabel = () => page.evaluate(() => document.activeElement?.textContent || document.activeElement?.id);
    await page.keyboard.press("Tab");
    expect(await focusedLabel()).toBe("OK");
    await page.keyboard.press("Tab");
    expect(await focusedLabel()).toBe("×");
    await page.keyboard.press("Shift+Tab");
    expect(await focusedLabel()).toBe("OK");
  });
});

describe("image viewer", () => {
  beforeEach(async () => {
    await openFixturePage(page, server, `<button id="opener">Bilder</button>`);
    await page.focus("#opener");
    // The page's own key handlers come after the kit's: the viewer must take its keys first.
    await page.evaluate(`(async () => {
      const kit = await import("/core/kit/index.js");
      const fixture = (window.fixture = { pageKeys: [] });
      window.addEventListener("keydown", (event) => fixture.pageKeys.push(event.key), true);
      const png = (colour) => {
        const canvas = document.createElement("canvas");
        canvas.width = canvas.height = 4;
        const paint = canvas.getContext("2d");
        paint.fillStyle = colour;
        paint.fillRect(0, 0, 4, 4);
        return canvas.toDataURL("image/png");
      };
      fixture.open = (images) => kit.openImageLightbox({ images, title: "Produktbild" });
      fixture.png = png;
    })()`);
  });

  const open = (images: string) => page.evaluate(`window.fixture.open(${images})`);
  const counter = () => page.textContent(".lightbox-counter");
  const caption = () => page.textContent(".lightbox-caption");

  it("browses with the arrow keys in both directions, closes with Escape, and keeps those keys from the page", async () => {
    await open(
      `[{ src: window.fixture.png("red"), label: "Vorne" }, { src: window.fixture.png("green"), label: "Hinten" }, { src: window.fixture.png("blue"), label: "Etikett" }]`,
    );
    expect(await counter()).toBe("1 von 3");
    expect(await caption()).toBe("Vorne");
    expect(await page.evaluate(() => document.body.style.overflow)).toBe("hidden");

    await page.keyboard.press("ArrowRight");
    expect([await counter(), await caption()]).toEqual(["2 von 3", "Hinten"]);
    await page.keyboard.press("ArrowLeft");
    await page.keyboard.press("ArrowLeft");
    expect([await counter(), await caption()]).toEqual(["3 von 3", "Etikett"]);
    await page.waitForFunction(() => (document.querySelector(".lightbox-image") as HTMLImageElement | null)?.naturalWidth === 4);

    await page.keyboard.press("Escape");
    expect(await page.$(".lightbox")).toBeNull();
    expect(await activeId()).toBe("opener");
    expect(await page.evaluate(() => document.body.style.overflow)).toBe("");
    expect(await fixture<string[]>("pageKeys")).toEqual([]);

    await page.keyboard.press("ArrowRight");
    expect(await fixture<string[]>("pageKeys")).toEqual(["ArrowRight"]);
  });

  it("shows the failure caption for an image that does not load", async () => {
    await open(`[{ src: "/gibt/es/nicht.png", label: "Vorne" }]`);
    await page.waitForFunction(() => document.querySelector(".lightbox-caption")?.textContent === "Bild konnte nicht geladen werden.");
    expect(await page.isHidden(".lightbox-next")).toBe(true);
    await page.keyboard.press("Escape");
    expect(await page.$(".lightbox")).toBeNull();
  });
});

describe("selects that are too narrow for their text", () => {
  const NO_PORT = "— Kein Port (keine Waage) —";
  const LONG_QUEUE = "Lagerhalle_Nord_Packtisch_03_Zebra_ZT411_Thermotransfer";

  beforeEach(async () => {
    await openFixturePage(
      page,
      server,
      `<label id="box" class="field" style="width: 200px">Port
         <select id="port"><option value="">${NO_PORT}</option><option value="/dev/ttyUSB0">/dev/ttyUSB0</option></select>
       </label>`,
    );
    await page.evaluate(`(async () => {
      const kit = await import("/core/kit/index.js");
      kit.installSelectFit();
      kit.installTooltips();
    })()`);
  });

  /** What the closed select draws, its value, and the kit's tooltip, once the kit has fitted it. */
  const shown = async () => {
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    return page.$eval("#port", (select: HTMLSelectElement) => ({
      drawn: select.selectedOptions[0].label,
      value: select.value,
      tooltip: select.getAttribute("data-tooltip"),
    }));
  };
  const labels = () => page.$$eval("#port option", (options) => options.map((option) => (option as HTMLOptionElement).label));
  const texts = () => page.$$eval("#port option", (options) => options.map((option) => option.textContent));

  it("ends a cut text with …, shows it whole as tooltip and in the open list, and keeps values and texts", async () => {
    const first = await shown();
    expect(first.drawn).toMatch(/^— Kein Port .*…$/);
    expect(first).toMatchObject({ value: "", tooltip: NO_PORT });
    expect(await layoutProblems(page)).toEqual([]);

    // Opening the list shows every entry whole; the choice is shortened again.
    await page.dispatchEvent("#port", "pointerdown");
    expect(await labels()).toEqual([NO_PORT, "/dev/ttyUSB0"]);
    await page.selectOption("#port", "/dev/ttyUSB0");
    expect(await shown()).toEqual({ drawn: "/dev/ttyUSB0", value: "/dev/ttyUSB0", tooltip: null });
    expect(await labels()).toEqual([first.drawn, "/dev/ttyUSB0"]);
    expect(await texts()).toEqual([NO_PORT, "/dev/ttyUSB0"]);
  });

  it("follows new entries and the select's width", async () => {
    await page.$eval(
      "#port",
      (select: HTMLSelectElement, name) => {
        select.replaceChildren(new Option(name, name, true, true));
      },
      LONG_QUEUE,
    );
    expect((await shown()).drawn).toMatch(/^Lagerhalle_Nord_.*…$/);
    expect(await layoutProblems(page)).toEqual([]);

    await page.$eval("#box", (box: HTMLElement) => (box.style.width = "600px"));
    expect(await shown()).toEqual({ drawn: LONG_QUEUE, value: LONG_QUEUE, tooltip: null });
  });
});
