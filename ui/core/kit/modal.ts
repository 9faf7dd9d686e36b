import { appendChildren, clear, h, type Child } from "./dom.js";
import { focusableElements, focusIfConnected } from "./focusable.js";
import { errorToast } from "./toast.js";

export interface ModalAction {
  label: string;
  class?: string;
  disabled?: boolean;
  /** Without onClick the action closes the dialog. */
  onClick?: (close: () => void, button: HTMLButtonElement) => unknown;
}

export type FocusTarget = Element | string | (() => Element | null | undefined);

export interface ModalConfig {
  title?: string;
  body?: Child;
  actions?: ModalAction[];
  onClose?: () => unknown;
  wide?: boolean;
  restoreFocus?: FocusTarget | null;
}

export interface ModalHandle {
  close(): void;
  update(config: Partial<ModalConfig>): void;
  readonly actionButtons: HTMLButtonElement[];
  readonly element: HTMLElement;
  readonly closed: Promise<void>;
}

interface OpenDialog {
  layer: HTMLElement;
  dialog: HTMLElement;
  close(): void;
}

const stack: OpenDialog[] = [];
let titleCounter = 0;

/** Pushes a dialog onto the stack; only the top dialog is interactive. */
export function openModal(initial: ModalConfig = {}): ModalHandle {
  let config: ModalConfig = { ...initial };
  let isClosed = false;
  let actionButtons: HTMLButtonElement[] = [];
  let resolveClosed!: () => void;
  const closed = new Promise<void>((resolve) => (resolveClosed = resolve));
  const focusedBefore = document.activeElement;

  const titleId = `modal-title-${++titleCounter}`;
  const title = h("h2", { class: "modal-title", id: titleId });
  const dismiss = h("button", { type: "button", class: "modal-dismiss", "aria-label": "Dialog schließen", onClick: () => close() }, "×");
  const body = h("div", { class: "modal-body" });
  const foot = h("div", { class: "modal-foot" });
  const dialog = h(
    "div",
    { class: "modal", role: "dialog", "aria-modal": "true", "aria-labelledby": titleId, tabIndex: -1 },
    h("div", { class: "modal-head" }, title, dismiss),
    body,
    foot,
  );
  const layer = h("div", { class: "modal-layer" }, dialog);
  layer.addEventListener("click", (event) => {
    if (event.target === layer) close();
  });

  function render(): void {
    title.textContent = config.title ?? "Dialog";
    dialog.classList.toggle("modal-wide", Boolean(config.wide));
    appendChildren(clear(body), [config.body]);
    actionButtons = (config.actions ?? []).map(actionButton);
    clear(foot).append(...actionButtons);
    foot.hidden = actionButtons.length === 0;
  }

  function actionButton(action: ModalAction): HTMLButtonElement {
    const button = h("button", { type: "button", class: action.class, disabled: Boolean(action.disabled) }, action.label);
    button.addEventListener("click", () => {
      if (!action.onClick) return close();
      runSoftly(() => action.onClick!(close, button));
    });
    return button;
  }

  function close(): void {
    if (isClosed) return;
    isClosed = true;
    stack.splice(stack.indexOf(entry), 1);
    layer.remove();
    syncStack();
    runSoftly(() => config.onClose?.());
    resolveClosed();
    const requested = config.restoreFocus;
    setTimeout(() => {
      if (focusIfConnected(resolveFocusTarget(requested)) || focusIfConnected(focusedBefore)) return;
      focusIfConnected(stack.at(-1)?.dialog);
    }, 0);
  }

  const entry: OpenDialog = { layer, dialog, close };
  render();
  stack.push(entry);
  modalHost().appendChild(layer);
  syncStack();
  setTimeout(() => {
    if (isClosed) return;
    const content = [...focusableElements(body), ...focusableElements(foot)];
    const target = dialog.querySelector<HTMLElement>("[autofocus]") ?? content[0] ?? dialog;
    target.focus();
  }, 0);

  return {
    close,
    update(next) {
      if (isClosed) return;
      config = { ...config, ...next };
      render();
    },
    get actionButtons() {
      return actionButtons;
    },
    element: dialog,
    closed,
  };
}

export function hasOpenModal(): boolean {
  return stack.length > 0;
}

/** Closes every dialog from the top down. */
export function closeAllModals(): void {
  while (stack.length > 0) stack[stack.length - 1].close();
}

/** Runs a dialog callback; a failure, also an asynchronous one, becomes an error toast. */
function runSoftly(callback: () => unknown): void {
  try {
    const result = callback();
    if (result && typeof (result as Promise<unknown>).then === "function") {
      (result as Promise<unknown>).then(undefined, (error: unknown) => errorToast(error, "Dialog"));
    }
  } catch (error) {
    errorToast(error, "Dialog");
  }
}

function resolveFocusTarget(target: FocusTarget | null | undefined): Element | null {
  try {
    if (typeof target === "function") return target() ?? null;
    if (typeof target === "string") return document.querySelector(target);
    return target ?? null;
  } catch {
    return null;
  }
}

function modalHost(): HTMLElement {
  const existing = document.getElementById("modal-host");
  if (existing) return existing;
  const host = h("div", { id: "modal-host", class: "modal-host", hidden: true });
  document.body.appendChild(host);
  return host;
}

/** Makes only the top layer interactive and shows the host while any dialog is open. */
function syncStack(): void {
  stack.forEach((entry, index) => {
    const isTop = index === stack.length - 1;
    entry.layer.inert = !isTop;
    if (isTop) entry.layer.removeAttribute("aria-hidden");
    else entry.layer.setAttribute("aria-hidden", "true");
  });
  modalHost().hidden = stack.length === 0;
  if (stack.length > 0) document.addEventListener("keydown", onKeydown);
  else document.removeEventListener("keydown", onKeydown);
}

function onKeydown(event: KeyboardEvent): void {
  const top = stack.at(-1);
  if (!top) return;
  if (event.key === "Escape") {
    event.preventDefault();
    event.stopPropagation();
    top.close();
  } else if (event.key === "Tab") {
    cycleFocus(top.dialog, event);
  }
}

function cycleFocus(dialog: HTMLElement, event: KeyboardEvent): void {
  const focusable = focusableElements(dialog);
  if (focusable.length === 0) {
    event.preventDefault();
    dialog.focus();
    return;
  }
  const first = focusable[0];
  const last = focusable[focusable.length - 1];
  const active = document.activeElement;
  const inside = active instanceof Node && dialog.contains(active) && active !== dialog;
  if (event.shiftKey && (!inside || active === first)) {
    event.preventDefault();
    last.focus();
  } else if (!event.shiftKey && (!inside || active === last)) {
    event.preventDefault();
    first.focus();
  }
}
