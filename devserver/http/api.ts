// The /api pipeline: per-client rate limit, injected faults, then either the event
// stream or the route table.
import type { IncomingMessage, ServerResponse } from "node:http";
import { EVENTS_PATH } from "../events/hub.js";
import { playFault } from "../sim/faults.js";
import type { DevState } from "../state.js";
import { dispatch } from "./dispatch.js";
import { fail, rateLimited, sendReply, unauthorized } from "./reply.js";
import type { Route } from "./router.js";

export async function handleApi(
  routes: readonly Route[],
  req: IncomingMessage,
  res: ServerResponse,
  url: URL,
  state: DevState,
  peer: string,
  headers: Record<string, string>,
): Promise<void> {
  const method = req.method ?? "GET";
  const isStream = method === "GET" && url.pathname === EVENTS_PATH;
  const finish = state.traffic.begin(peer, { inFlight: !isStream });
  if (!finish) return sendReply(res, rateLimited(), headers);
  res.once("close", finish);

  const fault = state.faults.take(method, url.pathname);
  if (fault && !fault.after && (await playFault(fault, req, res, headers))) return;
  if (isStream) return openEventStream(req, res, state, headers);

  const reply = await dispatch(routes, req, url, state, peer);
  if (fault?.after && (await playFault(fault, req, res, headers))) return;
  sendReply(res, reply, headers);
}

function openEventStream(req: IncomingMessage, res: ServerResponse, state: DevState, headers: Record<string, string>): void {
  const failStatus = state.events.takeFailNext();
  if (failStatus !== null) {
    return sendReply(res, fail(failStatus, "Ereignisstrom nicht verfügbar.", "SIMULATED_FAULT"), headers);
  }
  const session = state.sessions.ofRequest(req.headers);
  if (!session) return sendReply(res, unauthorized().toReply(), headers);
  state.events.open(res, session.token, headers);
}
