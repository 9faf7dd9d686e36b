// A dialog and what it starts end together: closing the dialog ends its lifetime (requests in
// flight are aborted, late answers dropped), and an owner that ends first (the view that opened
// it) closes the dialog.
import { createLifetime, type Lifetime } from "./lifetime.js";
import type { ModalHandle } from "./modal.js";

/** A lifetime for a dialog about to open: a child of `owner` when there is one. */
export function dialogLifetime(owner?: Lifetime | null): Lifetime {
  return owner ? owner.child() : createLifetime();
}

/** Ties the open dialog to `lifetime`: whichever ends first ends the other. */
export function tieModal(handle: ModalHandle, lifetime: Lifetime): void {
  lifetime.add(() => handle.close());
  void handle.closed.then(() => lifetime.release());
}
