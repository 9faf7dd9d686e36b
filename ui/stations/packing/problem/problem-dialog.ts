// "⚠ Problem melden" of the pack view: a scan mismatch (or anything else wrong with the order)
// becomes an issue with photos in two clicks: the red button opens the dialog preset from the
// mismatch, "Melden" files it. The pack flow goes on whatever happens here.
import { api } from "../../../core/api/api.js";
import { createIssueFiling, type IssueFilingCalls } from "../../../core/issues/issue-filing.js";
import { DEFAULT_SEVERITY, firstPhotoProblem, SEVERITIES, isSeverity } from "../../../core/issues/logic/issue-report.js";
import { photoPicker } from "../../../core/issues/photo-picker.js";
import { errorToast, h, openModal, toast, validateForm } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import { dialogLifetime, tieModal } from "../../../core/kit/modal-lifetime.js";
import { submitOnEnter } from "../../../core/kit/submit-on-enter.js";
import type { OrderRecord } from "../logic/order-record.js";
import { buildPackExceptionIssue, PACK_ISSUE_KINDS, reportDialogHint, reportDialogTitle, reportResultToast } from "../logic/pack-issue.js";
import { orderNumberText } from "../logic/pack-preflight.js";

export interface PackMismatch {
  kind: "wrong-item" | "over-qty";
  code: string;
}

export interface PackProblemDialogOptions {
  /** The open order's lifetime: the dialog closes when it ends. */
  lifetime: Lifetime;
  order: OrderRecord;
  /** The last scan mismatch, which presets Art and Code. */
  mismatch: PackMismatch | null;
  /** After the issue was created (also when photos are missing). */
  onReported(): void;
  calls?: IssueFilingCalls;
}

const TITLE = "Problem melden";

export const OUTCOME_UNKNOWN_HINT =
  "Ob das Problem angelegt wurde, ist unbekannt. Erneutes „Melden“ wiederholt genau diese Meldung und legt kein zweites Problem an.";

export function openPackProblemDialog({ lifetime: owner, order, mismatch, onReported, calls = api }: PackProblemDialogOptions): void {
  const lifetime = dialogLifetime(owner);
  const nr = orderNumberText(order);
  const filing = createIssueFiling(calls);

  const kind = h("select", { class: "problem-kind" }, ...PACK_ISSUE_KINDS.map((entry) => h("option", { value: entry.kind }, entry.label)));
  kind.value = mismatch?.kind ?? PACK_ISSUE_KINDS[0].kind;
  const severity = h("select", { class: "problem-severity" }, ...SEVERITIES.map((entry) => h("option", { value: entry.code }, entry.label)));
  severity.value = DEFAULT_SEVERITY;
  const code = h("input", { type: "text", class: "problem-code", value: mismatch?.code ?? "", autocomplete: "off", spellcheck: false });
  const note = h("textarea", { class: "problem-note", rows: 3, autofocus: true });
  const photos = photoPicker(lifetime);

  const form = h(
    "form",
    { class: "problem-dialog" },
    h("p", { class: "problem-hint" }, reportDialogHint(nr)),
    h(
      "div",
      { class: "problem-choices" },
      h("label", { class: "field" }, h("span", { class: "field-label" }, "Art"), kind),
      h("label", { class: "field" }, h("span", { class: "field-label" }, "Schweregrad"), severity),
    ),
    h("label", { class: "field" }, h("span", { class: "field-label" }, "Code"), code),
    h("label", { class: "field" }, h("span", { class: "field-label" }, "Notiz"), note),
    photos.element,
  );

  // While the answer to a sent report is unknown, the fields show what "Melden" sends again.
  function freezeReport(): void {
    kind.disabled = true;
    severity.disabled = true;
    code.readOnly = true;
    note.readOnly = true;
  }

  let sending = false;
  async function report(): Promise<void> {
    if (sending) return;
    const files = photos.files();
    const photoProblem = firstPhotoProblem(files);
    if (photoProblem) {
      toast(photoProblem, { type: "warn", title: TITLE });
      return;
    }
    const issue = buildPackExceptionIssue({
      order,
      kind: kind.value,
      severity: isSeverity(severity.value) ? severity.value : DEFAULT_SEVERITY,
      code: code.value,
      note: note.value,
    });
    if (!issue) return;
    sending = true;
    const button = reportButton();
    button.disabled = true;
    button.setAttribute("aria-busy", "true");
    try {
      const tally = await filing.file(issue, files, lifetime.signal);
      // The issue exists: said also when the dialog was closed while its photos were sent.
      handle.close();
      toast(reportResultToast(tally), { type: tally.missing > 0 ? "warn" : "ok" });
      if (!owner.released) onReported();
    } catch (error) {
      if (lifetime.released) return;
      if (filing.pendingIssue) {
        freezeReport();
        errorToast(OUTCOME_UNKNOWN_HINT, TITLE);
      } else {
        errorToast(error, TITLE);
      }
    } finally {
      sending = false;
      button.disabled = false;
      button.removeAttribute("aria-busy");
    }
  }

  const handle = openModal({
    title: reportDialogTitle(nr),
    body: form,
    actions: [
      { label: "Abbrechen", class: "ghost" },
      { label: "Melden", class: "danger problem-submit", onClick: () => form.requestSubmit() },
    ],
  });
  const reportButton = () => handle.actionButtons[1];
  tieModal(handle, lifetime);
  validateForm(form, report, lifetime.signal);
  submitOnEnter(form, lifetime.signal);
  // Enter in the note reports as well; Shift+Enter starts a new line.
  note.addEventListener(
    "keydown",
    (event) => {
      if (event.key !== "Enter" || event.shiftKey || event.isComposing) return;
      event.preventDefault();
      form.requestSubmit();
    },
    { signal: lifetime.signal },
  );
}
