import { h } from "./dom.js";
import { openModal } from "./modal.js";

/**
 * A yes/no dialog. A button answers before the dialog closes, so the close notification that
 * follows (which answers no) cannot turn a yes into a no: a promise settles only once.
 */
export function confirmModal(
  title: string,
  message: string,
  { confirmLabel = "Bestätigen", danger = false }: { confirmLabel?: string; danger?: boolean } = {},
): Promise<boolean> {
  return new Promise((resolve) => {
    const choose = (answer: boolean) => (close: () => void) => {
      resolve(answer);
      close();
    };
    openModal({
      title,
      body: h("p", { class: "confirm-message" }, message),
      actions: [
        { label: "Abbrechen", class: "ghost", onClick: choose(false) },
        { label: confirmLabel, class: danger ? "danger" : "primary", onClick: choose(true) },
      ],
      onClose: () => resolve(false),
    });
  });
}
