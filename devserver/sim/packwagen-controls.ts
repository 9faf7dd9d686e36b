// Pack cart test controls: read the carts (with the task each carries and what the system books on
// it) and the emergency releases recorded, and put a cart into any state a test needs, including
// the moves the station itself may not make.
import { CART_STATUSES } from "../data/packwagen/packwagen.js";
import { HttpError, ok } from "../http/reply.js";
import { publicRoute, type Route } from "../http/router.js";
import { packwagenWorld } from "../routes/packwagen/packwagen-access.js";
import { objectBody } from "./control-body.js";

const invalid = (message: string) => new HttpError(422, message, "INVALID_REQUEST");

export const PACKWAGEN_SIM_ROUTES: Route[] = [
  publicRoute("GET", "/__sim/packwagen", (ctx) => {
    const world = packwagenWorld(ctx);
    return ok({ carts: world.carts, emergencyReleases: world.emergencyReleases });
  }),

  /** Body: `cartId` and any of `status`, `taskId` (null unbinds), `digitalContents`. */
  publicRoute("POST", "/__sim/packwagen", (ctx) => {
    const input = objectBody(ctx.body);
    const world = packwagenWorld(ctx);
    const cart = world.carts.find((candidate) => candidate.id === input.cartId);
    if (!cart) throw invalid("cartId must name a seeded cart");
    const status = CART_STATUSES.find((candidate) => candidate === input.status);
    if (input.status !== undefined && !status) throw invalid(`status must be one of ${CART_STATUSES.join(", ")}`);
    const taskId = input.taskId;
    if (taskId !== undefined && taskId !== null && !world.tasks.some((task) => task.id === taskId)) throw invalid("taskId must name a seeded task or be null");
    const contents = input.digitalContents;
    if (contents !== undefined && (typeof contents !== "number" || !Number.isInteger(contents) || contents < 0)) {
      throw invalid("digitalContents must be a whole number from 0");
    }
    if (status) cart.operational_status = status;
    if (taskId !== undefined) cart.taskId = taskId as string | null;
    if (typeof contents === "number") cart.digitalContents = contents;
    return ok({ cart });
  }),
];
