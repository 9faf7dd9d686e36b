// The server API client: one instance, `api`, through which the station talks to the server.
// The generic request lives in ApiClient; the named wrappers are grouped by domain and added
// to the prototype, so callers write `api.signIn(...)`, `api.ordersByIds(...)` and so on.
import { ApiClient } from "./api-client.js";
import { articleCalls, type ArticleCalls } from "./api-articles.js";
import { customsCalls, type CustomsCalls } from "./api-customs.js";
import { inboundCalls, type InboundCalls } from "./api-inbound.js";
import { issueCalls, type IssueCalls } from "./api-issues.js";
import { orderCalls, type OrderCalls } from "./api-orders.js";
import { pickingCalls, type PickingCalls } from "./api-picking.js";
import { returnsCalls, type ReturnsCalls } from "./api-returns.js";
import { sessionCalls, type SessionCalls } from "./api-session.js";
import { shippingCalls, type ShippingCalls } from "./api-shipping.js";
import { stockCalls, type StockCalls } from "./api-stock.js";

export { ApiError, decodeNonEnvelopeError, isUnknownRoute } from "./api-error.js";
export type { CallOptions, RequestOptions } from "./api-client.js";

export interface Api
  extends SessionCalls,
    OrderCalls,
    CustomsCalls,
    ShippingCalls,
    PickingCalls,
    ReturnsCalls,
    StockCalls,
    ArticleCalls,
    InboundCalls,
    IssueCalls {}

// The interface above declares what the assignment below installs.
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
