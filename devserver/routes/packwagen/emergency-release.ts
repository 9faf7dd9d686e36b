// The checked emergency release of a pack cart bound to a cancelled wave.
import type { Route } from "../../http/router.js";

export const EMERGENCY_RELEASE_ROUTES: Route[] = [];
