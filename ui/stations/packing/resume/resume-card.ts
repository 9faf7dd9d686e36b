// "⏸ Unterbrochener Pack-Vorgang" at the top of the start view, while a saved job can be resumed.
import { h } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import type { ViewContext } from "../../../core/shell/view-contract.js";
import { sessionAgeText, sessionSummary } from "./logic/pack-session.js";
import { restoreSession } from "./restore.js";
import { clearSession, loadSession } from "./session-store.js";

export function resumeCard(life: Lifetime, ctx: ViewContext): HTMLElement | null {
  const now = Date.now();
  const snapshot = loadSession(now);
  if (!snapshot) return null;
  let busy = false;

  function close(): void {
    card.hidden = true;
  }

  async function resume(): Promise<void> {
    if (busy) return;
    busy = true;
    resumeButton.disabled = discardButton.disabled = true;
    try {
      const outcome = await restoreSession(ctx, life.signal);
      if (outcome === "discarded") close();
    } finally {
      busy = false;
      if (!life.released) resumeButton.disabled = discardButton.disabled = false;
    }
  }

  const resumeButton = h("button", { type: "button", class: "primary", lifetime: life, onClick: () => void resume() }, "▸ Fortsetzen");
  const discardButton = h(
    "button",
    {
      type: "button",
      class: "ghost",
      lifetime: life,
      onClick: () => {
        if (busy) return;
        clearSession();
        close();
      },
    },
    "Verwerfen",
  );
  const card = h(
    "section",
    { class: "queue-card resume-card", "aria-label": "Unterbrochener Pack-Vorgang" },
    h("h3", { class: "resume-title" }, "⏸ Unterbrochener Pack-Vorgang"),
    h("p", { class: "resume-summary" }, sessionSummary(snapshot), " ", h("span", { class: "resume-age" }, sessionAgeText(snapshot, now))),
    h("div", { class: "resume-actions" }, resumeButton, discardButton),
  );
  return card;
}
