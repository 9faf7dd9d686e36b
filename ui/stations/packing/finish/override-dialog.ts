// "Trotz offener Punkte abschließen": names every open point and asks for the reason and an
// optional note. Resolves with the choice, or null when the packer goes back (button, ×, Escape,
// a click beside the dialog, or the end of the owner's lifetime).
import { h, openModal } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import { dialogLifetime, tieModal } from "../../../core/kit/modal-lifetime.js";
import { submitOnEnter } from "../../../core/kit/submit-on-enter.js";
import type { OpenPoint } from "../logic/pack-finish.js";
import { overrideDialogHint, OVERRIDE_REASONS, type OverrideChoice } from "../logic/pack-override.js";

export const OVERRIDE_DIALOG_TITLE = "Trotz offener Punkte abschließen";

let fieldCounter = 0;

export function askOverride(points: readonly OpenPoint[], owner: Lifetime): Promise<OverrideChoice | null> {
  const lifetime = dialogLifetime(owner);
  const ids = { reason: `override-reason-${++fieldCounter}`, note: `override-note-${fieldCounter}` };
  const reason = h(
    "select",
    { id: ids.reason, class: "override-reason", autofocus: true },
    ...OVERRIDE_REASONS.map((text) => h("option", { value: text }, text)),
  );
  const note = h("input", { id: ids.note, type: "text", class: "override-note", placeholder: "Was genau fehlt und wer holt es nach?" });
  const form = h(
    "form",
    { class: "override-dialog", novalidate: true },
    h(
      "div",
      { class: "override-points", role: "group", "aria-label": "Offene Punkte" },
      h("strong", null, "Offene Punkte"),
      h("ul", null, ...points.map((point) => h("li", { class: point.customs ? "is-customs" : null }, point.label))),
    ),
    h("div", { class: "field" }, h("label", { class: "field-label", for: ids.reason }, "Grund"), reason),
    h("div", { class: "field" }, h("label", { class: "field-label", for: ids.note }, "Notiz (optional)"), note),
    h("p", { class: "override-hint" }, overrideDialogHint(points)),
  );

  return new Promise((resolve) => {
    let answer: OverrideChoice | null = null;
    const handle = openModal({
      title: OVERRIDE_DIALOG_TITLE,
      body: form,
      actions: [
        { label: "Zurück und erledigen", class: "ghost" },
        { label: "Abschließen und protokollieren", class: "override-confirm", onClick: () => form.requestSubmit() },
      ],
      onClose: () => resolve(answer),
    });
    tieModal(handle, lifetime);
    form.addEventListener(
      "submit",
      (event) => {
        event.preventDefault();
        answer ??= { reason: reason.value, note: note.value };
        handle.close();
      },
      { signal: lifetime.signal },
    );
    submitOnEnter(form, lifetime.signal);
  });
}
