// The server API client: one instance, `api`, through which the station talks to the server.
// The generic request lives in ApiClient; the named wrappers are grouped by domain and added
// to the prototype, so callers write `api.signIn(...)`, `api.ordersByIds(...)` and so on.
import { ApiClient } from "./client.js";
import { articleCalls, type ArticleCalls } from "./articles.js";
import { customsCalls, type CustomsCalls } from "./customs.js";
import { inboundCalls, type InboundCalls } from "./inbound.js";
import { issueCalls, type IssueCalls } from "./issues.js";
import { orderCalls, type OrderCalls } from "./orders.js";
import { pickingCalls, type PickingCalls } from "./picking.js";
import { returnsCalls, type ReturnsCalls } from "./returns.js";
import { sessionCalls, type SessionCalls } from "./session.js";
import { shippingCalls, type ShippingCalls } from "./shipping.js";
import { stockCalls, type StockCalls } from "./stock.js";

export { ApiError, decodeNonEnvelopeError, isUnknownRoute } from "./error.js";
export type { CallOptions, RequestOptions } from "./client.js";

// The interface declares what the assignment below installs on the class.
// eslint-disable-next-line @typescript-eslint/no-unsafe-declaration-merging
export interface Api
  extends SessionCalls, OrderCalls, CustomsCalls, ShippingCalls, PickingCalls, ReturnsCalls, StockCalls, ArticleCalls, InboundCalls, IssueCalls {}

// eslint-disable-next-line @typescript-eslint/no-unsafe-declaration-merging
export class Api extends ApiClient {}

Object.assign(
  Api.prototype,
  sessionCalls,
  orderCalls,
  customsCalls,
  shippingCalls,
  pickingCalls,
  returnsCalls,
  stockCalls,
  articleCalls,
  inboundCalls,
  issueCalls,
);

export const api = new Api();
