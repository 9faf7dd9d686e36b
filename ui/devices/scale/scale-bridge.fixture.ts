// A stand-in for the desktop host's scale commands: records every call, answers from a table
// that a test may override, and delivers channel values the way the host does (through the
// channel's current `onmessage`).
import type { HostBridge, HostChannel } from "../../core/host.js";

export type CommandAnswer = (args: Record<string, unknown>) => unknown;

export interface FakeScaleHost {
  bridge: HostBridge;
  /** Commands with their arguments; a channel argument is recorded as "channel {id}". */
  calls: Array<{ command: string; args: Record<string, unknown> }>;
  channels: HostChannel[];
  answer(command: string, answer: CommandAnswer): void;
  /** Delivers a value on the channel, the latest one by default. */
  push(value: unknown, channel?: HostChannel): void;
  commands(name: string): Array<Record<string, unknown>>;
  /** Ids of the streams started and not stopped yet (a stop without id stops them all). */
  openStreams(): number[];
}

export function fakeScaleHost(): FakeScaleHost {
  let nextStreamId = 1;
  const answers = new Map<string, CommandAnswer>([
    ["list_serial_ports", () => []],
    ["auto_detect_scale", () => null],
    ["start_scale_stream", () => nextStreamId++],
    ["stop_scale_stream", () => null],
  ]);
  const calls: FakeScaleHost["calls"] = [];
  const channels: HostChannel[] = [];
  const open = new Set<number>();

  const bridge = {
    version: "0.0.0-test",
    async invoke<T>(command: string, args: Record<string, unknown> = {}): Promise<T> {
      calls.push({ command, args: recorded(args) });
      const answer = answers.get(command);
      if (!answer) throw `Befehl ${command} gibt es nicht.`;
      const result = await answer(args);
      if (command === "start_scale_stream" && typeof result === "number") open.add(result);
      if (command === "stop_scale_stream") {
        if (typeof args.streamId === "number") open.delete(args.streamId);
        else open.clear();
      }
      return result as T;
    },
    createChannel<T>(onmessage: (value: T) => void): HostChannel<T> {
      const channel = { id: channels.length + 1, onmessage };
      channels.push(channel as HostChannel);
      return channel;
    },
  } as unknown as HostBridge;

  return {
    bridge,
    calls,
    channels,
    answer: (command, answer) => void answers.set(command, answer),
    push(value, channel = channels[channels.length - 1]) {
      channel.onmessage(value);
    },
    commands: (name) => calls.filter((call) => call.command === name).map((call) => call.args),
    openStreams: () => [...open],
  };
}

function recorded(args: Record<string, unknown>): Record<string, unknown> {
  return Object.fromEntries(Object.entries(args).map(([key, value]) => [key, isChannel(value) ? `channel ${value.id}` : value]));
}

function isChannel(value: unknown): value is HostChannel {
  return typeof value === "object" && value !== null && "onmessage" in value && "id" in value;
}

export { deferred } from "../../core/deferred.fixture.js";
