// The install dialog "Update verfügbar": installs only when the user presses "Jetzt aktualisieren",
// shows the download's progress and restarts the program after a successful install.
import { errorToast, h, openModal, type ModalHandle } from "../kit/index.js";
import {
  applyUpdateEvent,
  DOWNLOADING,
  offerText,
  progressDisplay,
  updateSummary,
  type DownloadState,
  type UpdateEvent,
  type UpdateOffer,
} from "./update-logic.js";
import { downloadAndInstall, relaunchApp } from "./updater-host.js";

export interface InstallDeps {
  install(offer: UpdateOffer, onProgress: (event: UpdateEvent) => void): Promise<void>;
  relaunch(): Promise<void>;
}

const HOST_INSTALL: InstallDeps = { install: (offer, onProgress) => downloadAndInstall(offer, onProgress), relaunch: () => relaunchApp() };

export const INSTALLED = "Installiert — App wird neu gestartet …";
export const INSTALL_FAILED = "Fehlgeschlagen. Bitte erneut versuchen.";

export function openUpdateDialog(offer: UpdateOffer, deps: InstallDeps = HOST_INSTALL): ModalHandle {
  const summary = updateSummary(offer);
  const label = h("div", { class: "update-progress-label" });
  const bar = h("progress", { class: "update-progress-bar", max: 100, value: 0 });
  const progress = h("div", { class: "update-progress", hidden: true }, label, bar);
  let installing = false;

  const show = (pct: number, text: string) => {
    bar.value = pct;
    label.textContent = text;
  };

  async function install(): Promise<void> {
    if (installing) return;
    installing = true;
    setButtonsDisabled(true);
    progress.hidden = false;
    show(0, DOWNLOADING);
    let state: DownloadState = { downloaded: 0, total: 0 };
    try {
      await deps.install(offer, (event) => {
        state = applyUpdateEvent(state, event);
        const { pct, label: text } = progressDisplay(state);
        show(pct, text);
      });
      show(100, INSTALLED);
      await deps.relaunch();
    } catch (error) {
      errorToast(error, "Update fehlgeschlagen");
      show(bar.value, INSTALL_FAILED);
      setButtonsDisabled(false);
      installing = false;
    }
  }

  const handle = openModal({
    title: "Update verfügbar",
    body: h(
      "div",
      { class: "update-dialog" },
      h("p", null, offerText(summary)),
      summary.notes ? h("pre", { class: "update-notes" }, summary.notes) : null,
      progress,
    ),
    actions: [
      { label: "Später", class: "ghost" },
      { label: "Jetzt aktualisieren", class: "primary", onClick: () => install() },
    ],
  });

  function setButtonsDisabled(disabled: boolean): void {
    for (const button of handle.actionButtons) button.disabled = disabled;
  }

  return handle;
}
