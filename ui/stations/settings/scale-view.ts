// The scale settings view "Waage": choose the model and line settings, find a sending scale,
// weigh a test parcel live, and decide whether the packing station takes the live weight.
import { hostBridge } from "../../core/host.js";
import { clear, errorToast, h, loading, toast } from "../../core/kit/index.js";
import { createLifetime, type Release } from "../../core/kit/lifetime.js";
import type { View } from "../../core/shell/view-contract.js";
import { getScaleConfig, setScaleConfig } from "../../devices/scale/scale-config-store.js";
import { autoDetectScale, requestSerialPorts, stopScaleStream, type DetectedScale, type SerialPortInfo } from "../../devices/scale/scale-host.js";
import { startScaleStream } from "../../devices/scale/scale-stream.js";
import { scaleCard } from "./scale-view-card.js";
import { livePanel, SEARCH_DESKTOP_ONLY, SEARCH_LABEL, SEARCHING_LABEL, TEST_DESKTOP_ONLY } from "./scale-view-live.js";
import { AWAITING_READING, NO_READING, readingOf, type LiveReading, type ScaleViewModel } from "./scale-view-model.js";

type PortListing = { kind: "loading" } | { kind: "failed" } | { kind: "listed"; names: readonly string[] };

export interface ScaleViewOptions {
  /** The station's clock, for the calibration status. */
  today?: () => Date;
}

export function createScaleView({ today = () => new Date() }: ScaleViewOptions = {}): View {
  return { mount: (root) => mountScaleView(root, today) };
}

export const scaleView = createScaleView();

function mountScaleView(root: HTMLElement, today: () => Date): Release {
  const bridge = hostBridge();
  const life = createLifetime();
  // Whatever stream still runs when the view is left is stopped, also one this view did not start.
  life.add(() => stopScaleStream(undefined, bridge));
  let config = getScaleConfig();
  let ports: PortListing = bridge ? { kind: "loading" } : { kind: "listed", names: [] };
  let reading: LiveReading = NO_READING;
  let followers: Array<() => void> = [];
  let stopTestStream: Release | null = null;

  const notices = h("div", { class: "scale-notices" });
  const cardArea = h("div", { class: "scale-card-area" });
  clear(root).append(h("div", { class: "scale-view" }, notices, cardArea));

  const model: ScaleViewModel = {
    get config() {
      return config;
    },
    get portNames() {
      return ports.kind === "listed" ? ports.names : [];
    },
    hostPresent: bridge !== null,
    get reading() {
      return reading;
    },
    advancedOpen: false,
    today,
    save(patch, { redraw = false } = {}) {
      config = setScaleConfig(patch);
      if (redraw) render();
      else refresh();
      return config;
    },
    follow(element, update) {
      followers.push(() => update(element));
      update(element);
      return element;
    },
    get testing() {
      return stopTestStream !== null;
    },
    findScale,
    startTest,
    stopTest() {
      void endTest();
      show(NO_READING);
    },
  };

  function render(): void {
    followers = [];
    clear(notices).append(...portNotice());
    clear(cardArea).append(h("div", { class: "scale-layout" }, scaleCard(model), livePanel(model)));
  }

  function refresh(): void {
    for (const follower of followers) follower();
  }

  function show(next: LiveReading): void {
    reading = next;
    refresh();
  }

  function portNotice(): HTMLElement[] {
    if (ports.kind === "failed") return [h("div", { class: "scale-notice scale-tone-danger", role: "alert" }, "Serielle Ports konnten nicht geladen werden.")];
    if (ports.kind === "listed" && ports.names.length === 0 && bridge) {
      return [
        h(
          "div",
          { class: "scale-notice scale-tone-warn", role: "status" },
          "⚠ Kein serieller Port gefunden. USB-auf-RS232-Adapter anstecken, Waage einschalten und dann ",
          h("strong", null, SEARCH_LABEL),
          " drücken.",
        ),
      ];
    }
    return [];
  }

  function loadPorts(): void {
    cardArea.append(loading("Serielle Ports laden …"));
    requestSerialPorts(bridge).then(
      life.ifAlive((listed: SerialPortInfo[]) => {
        ports = { kind: "listed", names: listed.map((port) => port.name) };
        render();
      }),
      life.ifAlive((error: unknown) => {
        ports = { kind: "failed" };
        errorToast(error, "Waage");
        render();
      }),
    );
  }

  /** Stops the running test stream, if any; resolves once the host has stopped it. */
  function endTest(): Promise<void> {
    const stop = stopTestStream;
    stopTestStream = null;
    return Promise.resolve(stop?.());
  }

  function startTest(): void {
    if (!bridge) {
      toast(TEST_DESKTOP_ONLY, { type: "warn" });
      return;
    }
    if (!config.port) {
      toast("Kein Port gewählt — Test nicht möglich.", { type: "warn" });
      return;
    }
    void endTest();
    show(AWAITING_READING);
    stopTestStream = life.add(startScaleStream(config, (grams, stable) => show(readingOf(grams, stable)), bridge));
    refresh();
  }

  async function findScale(event: Event): Promise<void> {
    if (!bridge) {
      toast(SEARCH_DESKTOP_ONLY, { type: "warn" });
      return;
    }
    const button = event.currentTarget as HTMLButtonElement;
    const testEnded = endTest();
    show(NO_READING);
    button.textContent = SEARCHING_LABEL;
    try {
      await testEnded;
      // Detection listens passively: a stream still holding a port would hide the scale on it.
      await stopScaleStream(undefined, bridge);
      const found = await autoDetectScale(bridge);
      if (life.released) return;
      if (found) adopt(found);
      else toast("Keine sendende Waage gefunden. Bitte kontinuierliche Datenausgabe an der Waage aktivieren.", { type: "warn" });
    } catch (error) {
      if (!life.released) throw error;
    } finally {
      button.textContent = SEARCH_LABEL;
    }
  }

  function adopt(found: DetectedScale): void {
    config = setScaleConfig({
      enabled: true,
      port: found.port,
      baud: found.baud,
      protocol: found.protocol,
      ...(found.unitDetected ? { unit: found.unit } : {}),
      dataBits: 8,
      parity: "none",
      stopBits: 1,
    });
    // The scale was just heard on this port, so it exists even if the list did not show it.
    ports = { kind: "listed", names: [...new Set([...model.portNames, config.port])] };
    const kind = found.protocol === "kern-de-legacy" ? "Standard-RS232" : "KCP";
    toast(`Waage gefunden: ${found.port} · ${found.baud} Baud · ${kind}`);
    render();
  }

  if (bridge) loadPorts();
  else render();

  return life.release;
}
