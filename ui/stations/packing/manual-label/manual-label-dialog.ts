// "Label ohne Auftrag": books one real, chargeable shipment and prints its label. A shipment that
// was booked without a label, or whose answer never arrived, locks the dialog: a further click
// only warns, because another booking would be a second parcel to pay for.
import { h, openModal, toast, type ModalHandle } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import { dialogLifetime, tieModal } from "../../../core/kit/modal-lifetime.js";
import { submitOnEnter } from "../../../core/kit/submit-on-enter.js";
import { errorToastText } from "../../../core/kit/toast.js";
import {
  bookedToastText,
  bookingFailure,
  manualLabelBody,
  payloadTrackingNumber,
  readManualLabelResult,
  type ManualCarrierOption,
  type ManualLabelResult,
} from "./logic/manual-label.js";
import { manualLabelFields } from "./manual-label-form.js";
import type { ManualLabelCalls } from "./manual-label-calls.js";

export const MANUAL_LABEL_TITLE = "Label ohne Auftrag";
export const MANUAL_LABEL_INTRO = "Bucht eine echte Sendung beim Versender. Jede Buchung wird mit Grund und Benutzer protokolliert.";
export const BOOK_BUTTON_TEXT = "Label buchen und drucken";
export const BOOKING_FAILED_TEXT = "Label konnte nicht gebucht werden.";
export const ALREADY_BOOKED_TEXT = "Diese Sendung ist bereits gebucht. Label beim Versender abrufen; für eine weitere Sendung den Dialog neu öffnen.";
export const MAYBE_BOOKED_TEXT =
  "Keine Antwort vom Server: Die Sendung ist möglicherweise gebucht. Beim Versender prüfen, bevor eine weitere gebucht wird; für eine weitere Sendung den Dialog neu öffnen.";
export const MAYBE_BOOKED_WARNING = "Diese Sendung ist möglicherweise bereits gebucht. Beim Versender prüfen; für eine weitere Sendung den Dialog neu öffnen.";
export const LABEL_NOT_DELIVERED_TEXT = "Sendung gebucht, aber kein Label erhalten.";

export interface ManualLabelDialogOptions {
  options: readonly ManualCarrierOption[];
  warehouseId: string | null;
  calls: ManualLabelCalls;
  lifetime?: Lifetime | null;
}

/** Why the dialog books no more: the shipment exists without a label, or may exist. */
type Lock = "booked" | "unknown" | null;

export function openManualLabelDialog({ options, warehouseId, calls, lifetime: owner }: ManualLabelDialogOptions): ModalHandle {
  const lifetime = dialogLifetime(owner);
  const fields = manualLabelFields(options);
  const problems = h("ul", { class: "manual-label-problems", role: "alert", hidden: true });
  const outcome = h("div", { class: "manual-label-outcome", role: "alert", hidden: true });
  const form = h(
    "form",
    { class: "manual-label-dialog", novalidate: true },
    h("p", { class: "manual-label-intro" }, MANUAL_LABEL_INTRO),
    // Above the fields, so what went wrong is in view whatever was scrolled to.
    problems,
    outcome,
    fields.element,
  );

  let lock: Lock = null;
  let sending = false;
  /** One key per intended shipment, kept until its outcome is known. */
  let bookingKey: string | null = null;

  function showProblems(texts: readonly string[]): void {
    problems.replaceChildren(...texts.map((text) => h("li", null, text)));
    problems.hidden = texts.length === 0;
    if (!problems.hidden) problems.scrollIntoView({ block: "nearest" });
  }

  function showOutcome(lines: readonly (string | null)[]): void {
    outcome.replaceChildren(...lines.filter((line) => line !== null).map((line) => h("div", null, line)));
    outcome.hidden = outcome.childElementCount === 0;
    if (!outcome.hidden) outcome.scrollIntoView({ block: "nearest" });
  }

  async function book(): Promise<void> {
    if (lock) {
      toast(lock === "booked" ? ALREADY_BOOKED_TEXT : MAYBE_BOOKED_WARNING, { type: "warn", title: MANUAL_LABEL_TITLE });
      return;
    }
    if (sending) return;
    const result = manualLabelBody(fields.read(), warehouseId);
    fields.mark("errors" in result ? result.errors : {});
    if ("errors" in result) {
      showProblems(Object.values(result.errors));
      return;
    }
    showProblems([]);
    showOutcome([]);
    sending = true;
    setBusy(true);
    bookingKey ??= calls.newKey();
    try {
      // Not tied to the dialog's lifetime: a booking on its way is not abandoned by closing the dialog.
      const answer = readManualLabelResult(dataOf(await calls.book(result.body, bookingKey)));
      bookingKey = null;
      if (!answer.labelBase64) return lockBooked(answer.trackingNumber, LABEL_NOT_DELIVERED_TEXT);
      booked(answer);
    } catch (error) {
      failed(error);
    } finally {
      sending = false;
      setBusy(false);
    }
  }

  function booked(answer: ManualLabelResult): void {
    handle.close();
    toast(bookedToastText(answer), { title: MANUAL_LABEL_TITLE });
    void calls.print(answer).catch((error: unknown) => console.error("label without order not printed:", error));
  }

  function failed(error: unknown): void {
    const kind = bookingFailure(error);
    const tracking = payloadTrackingNumber((error as { payload?: unknown } | null)?.payload);
    if (kind === "booked") return lockBooked(tracking, errorMessage(error));
    if (kind === "unknown") {
      lock = "unknown";
      showOutcome([MAYBE_BOOKED_TEXT, trackingLine(tracking)]);
      return;
    }
    // A refusal booked nothing: the next attempt is a new shipment with a key of its own.
    bookingKey = null;
    showOutcome([errorMessage(error), trackingLine(tracking)]);
  }

  function lockBooked(tracking: string | null, message: string): void {
    lock = "booked";
    showOutcome([message, trackingLine(tracking)]);
  }

  function setBusy(busy: boolean): void {
    const button = handle.actionButtons.find((candidate) => candidate.textContent === BOOK_BUTTON_TEXT);
    if (!button) return;
    button.disabled = busy;
    button.toggleAttribute("aria-busy", busy);
  }

  const handle = openModal({
    title: MANUAL_LABEL_TITLE,
    body: form,
    wide: true,
    actions: [
      { label: "Abbrechen", class: "ghost" },
      { label: BOOK_BUTTON_TEXT, class: "primary", onClick: () => book() },
    ],
  });
  tieModal(handle, lifetime);
  form.addEventListener(
    "submit",
    (event) => {
      event.preventDefault();
      void book();
    },
    { signal: lifetime.signal },
  );
  submitOnEnter(form, lifetime.signal);
  return handle;
}

/** The result stands beside `success`; a server that nests it under `data` is read as well. */
function dataOf(answer: unknown): unknown {
  if (typeof answer !== "object" || answer === null) return undefined;
  const nested = (answer as { data?: unknown }).data;
  return typeof nested === "object" && nested !== null ? nested : answer;
}

function errorMessage(error: unknown): string {
  const message = (error as { message?: unknown } | null)?.message;
  return typeof message === "string" && message.trim() !== "" ? errorToastText(error) : BOOKING_FAILED_TEXT;
}

function trackingLine(tracking: string | null): string | null {
  return tracking ? `Sendungsnummer: ${tracking}` : null;
}
