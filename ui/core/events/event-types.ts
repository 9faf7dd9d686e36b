// The names and payloads the realtime event stream delivers to the station's views.

/**
 * Connection state of the stream: connected, last attempt failed or stream broke or stalled,
 * the server refused the session (401), stopped.
 */
export type ConnectionState = "on" | "err" | "ended" | "off";

/** A WMS event as the server sends it: a JSON object with a `type`; other fields as the type has them. */
export interface WmsEvent {
  type: string;
  [field: string]: unknown;
}

/** Changed entities are named by `entityId`; it may be missing (then the whole list is suspect). */
export interface EntityEvent<T extends string> extends WmsEvent {
  type: T;
  entityId?: string | number | null;
}

export interface OrderChangedEvent extends EntityEvent<"order_changed"> {
  action?: string;
}

export type PickTaskUpdateEvent = EntityEvent<"pick_task_update">;
export type ReturnCaseUpdatedEvent = EntityEvent<"return_case_updated">;

export interface WmsSettingsChangedEvent extends WmsEvent {
  type: "wms_settings_changed";
}

/** Everything a view can subscribe to, by name. */
export interface WmsEventMap {
  status: ConnectionState;
  /** The server's greeting after connecting. */
  ready: unknown;
  /** Every WMS event, whatever its type. */
  wms: WmsEvent;
  order_changed: OrderChangedEvent;
  pick_task_update: PickTaskUpdateEvent;
  return_case_updated: ReturnCaseUpdatedEvent;
  wms_settings_changed: WmsSettingsChangedEvent;
}

/** Names the client publishes itself; a WMS event of such a type is published as "wms" only. */
export const CLIENT_CHANNELS: ReadonlySet<string> = new Set(["status", "ready", "wms"]);

/** The changed entity's id as text, or null when the event names none. */
export function entityIdOf(event: { entityId?: unknown }): string | null {
  const { entityId } = event;
  if (typeof entityId !== "string" && typeof entityId !== "number") return null;
  const id = String(entityId).trim();
  return id === "" ? null : id;
}
