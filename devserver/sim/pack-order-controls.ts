// Pack view test control: an open order made to measure (given demo articles, or a long checklist
// of new articles for the benchmark).
import { addPackOrder, type PackOrderRequest } from "../data/orders/pack-orders.js";
import { HttpError, ok } from "../http/reply.js";
import { publicRoute, type Route } from "../http/router.js";
import { objectBody, positiveInteger } from "./control-body.js";

const MAX_ARTICLES = 1000;

function requestOf(body: unknown): PackOrderRequest {
  const input = objectBody(body);
  const articles = positiveInteger(input.articles, "articles");
  if (articles !== undefined && articles > MAX_ARTICLES) throw new HttpError(422, `articles must be at most ${MAX_ARTICLES}`, "INVALID_REQUEST");
  const qty = positiveInteger(input.qty, "qty");
  const lines = input.lines;
  if (lines !== undefined) {
    const valid =
      Array.isArray(lines) &&
      lines.every((line) => typeof line === "object" && line !== null && typeof line.sku === "string" && Number.isInteger(line.qty) && line.qty > 0);
    if (!valid) throw new HttpError(422, "lines must be a list of { sku, qty }", "INVALID_REQUEST");
  }
  if ((articles === undefined) === (lines === undefined)) throw new HttpError(422, "give either lines or articles", "INVALID_REQUEST");
  return { lines: lines as PackOrderRequest["lines"], articles, qty };
}

export const PACK_ORDER_SIM_ROUTES: Route[] = [
  publicRoute("POST", "/__sim/orders/pack-order", ({ state, body }) => {
    const request = requestOf(body);
    let order;
    try {
      order = addPackOrder(state.data, request, state.settings.now());
    } catch (error) {
      throw new HttpError(422, error instanceof Error ? error.message : String(error), "INVALID_REQUEST");
    }
    return ok({ id: order.record.id, number: order.record.order_number, lines: order.record.line_items.length }, 201);
  }),
];
