// After the label of an express order: the parcel goes to the express pick-up place, not onto the
// normal cart. The next order waits until the packer confirms (also in automatic runs).
import { h, openModal } from "../../../core/kit/index.js";
import type { Lifetime } from "../../../core/kit/lifetime.js";
import { LABEL_TEXTS } from "./logic/label-texts.js";

/** Resolves when the packer confirmed, closed the dialog, or `life` ended. */
export function expressReminder(life: Lifetime): Promise<void> {
  return new Promise((resolve) => {
    const modal = openModal({
      title: LABEL_TEXTS.expressTitle,
      body: h("div", { class: "express-reminder" }, h("p", { class: "express-reminder-lead" }, LABEL_TEXTS.expressLead), h("p", {}, LABEL_TEXTS.expressBody)),
      actions: [{ label: LABEL_TEXTS.expressConfirm, class: "primary", onClick: (close) => close() }],
      onClose: () => resolve(),
    });
    life.add(() => {
      modal.close();
      resolve();
    });
  });
}
