import { h } from "./dom.js";
import { openModal } from "./modal.js";

/**
 * A yes/no dialog. The answer is settled by the button before the dialog closes, so the
 * close notification that follows cannot turn a yes into a no; any other close answers no.
 */
export function confirmModal(
  title: string,
  message: string,
  { confirmLabel = "Bestätigen", danger = false }: { confirmLabel?: string; danger?: boolean } = {},
): Promise<boolean> {
  return new Promise((resolve) => {
    let settled = false;
    const settle = (answer: boolean) => {
      if (settled) return;
      settled = true;
      resolve(answer);
    };
    const choose = (answer: boolean) => (close: () => void) => {
      settle(answer);
      close();
    };
    openModal({
      title,
      body: h("p", { class: "confirm-message" }, message),
      actions: [
        { label: "Abbrechen", class: "ghost", onClick: choose(false) },
        { label: confirmLabel, class: danger ? "danger" : "primary", onClick: choose(true) },
      ],
      onClose: () => settle(false),
    });
  });
}
