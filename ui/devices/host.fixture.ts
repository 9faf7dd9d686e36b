// A stand-in for the desktop host's bridge where the native side cannot run (vitest): records the
// commands and answers them from a table of handlers.
import { vi } from "vitest";
import type { HostBridge } from "../core/host.js";

export type CommandHandler = (args: Record<string, unknown> | undefined) => unknown;

export interface FakeHost {
  bridge: HostBridge;
  calls: Array<{ command: string; args: Record<string, unknown> | undefined }>;
  /** Installs the bridge as window.__QUARLON__. */
  install(): void;
}

/** Unknown commands and handlers that throw reject with the thrown text, as native commands do. */
export function fakeHost(handlers: Record<string, CommandHandler>): FakeHost {
  const calls: FakeHost["calls"] = [];
  const invoke = vi.fn(async (command: string, args?: Record<string, unknown>) => {
    calls.push({ command, args });
    const handler = handlers[command];
    if (!handler) throw `unbekannter Befehl: ${command}`;
    try {
      return await handler(args);
    } catch (error) {
      throw error instanceof Error ? error.message : error;
    }
  });
  const bridge = { invoke, version: "0.0.0-test" } as unknown as HostBridge;
  return { bridge, calls, install: () => void (window.__QUARLON__ = bridge) };
}

export function removeHost(): void {
  delete window.__QUARLON__;
}
