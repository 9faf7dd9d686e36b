// The realtime event stream: the application-wide instance, its indicator and the names views follow.
export { sse, WmsEvents, type WmsEventsDeps } from "./wms-events.js";
export { mountRealtimeIndicator } from "./realtime-indicator.js";
export { watchMissedEvents, type StatusSource } from "./missed-events.js";
export { entityIdOf } from "./event-types.js";
export type {
  ConnectionState,
  WmsEvent,
  WmsEventMap,
  OrderChangedEvent,
  PickTaskUpdateEvent,
  ReturnCaseUpdatedEvent,
  WmsSettingsChangedEvent,
} from "./event-types.js";
export { createShellRealtime, type ShellRealtime, type RealtimeStream } from "./shell-realtime.js";
