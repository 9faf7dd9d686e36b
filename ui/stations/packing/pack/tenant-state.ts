// What the packing table keeps per tenant and a tenant switch or logout must not carry over: the
// session's memory of shipped orders and unsaved pack reasons (the shop names and the queue's list
// empty themselves). The device keys of `TENANT_PACK_KEYS` are removed by the session's own reset.
import { onTenantReset } from "../../../core/session/tenant-reset.js";
import { shippedSession } from "../logic/shipped-session.js";

onTenantReset(() => shippedSession.clearShippedSession());
