// What the session handling and the warehouse selection need from the navigation shell. The shell
// implements it; tests hand in a recording fake.
import type { LeaveReason, NavigateOptions, ShellSession } from "../shell/view-contract.js";

export interface ShellPort {
  /** The route of the mounted view (or the one last opened). */
  readonly route: string;
  navigate(route: string, options?: NavigateOptions): boolean | Promise<boolean>;
  /** Asks the mounted view's leave guard; true when it may be left. */
  requestViewLeave(reason: LeaveReason, targetRoute: string | null): boolean | Promise<boolean>;
  /** Stops the event stream, tears the view down, closes every dialog and makes the shell busy, showing `message`. */
  quiesceCurrentView(message: string): void;
  restoreShellInteraction(): void;
  /** Shows the shell for the established session, starts the event stream and opens the route. */
  enterApp(session: ShellSession): Promise<boolean>;
  /** Hides the shell (the login card takes over). */
  hideShell(): void;
  /** Redraws the warehouse badge and the mobile menu's warehouse entry. */
  renderWarehouseBadge(): void;
}

/** The realtime event stream as far as the session handling starts it again. */
export interface EventStreamPort {
  start(): void;
}
