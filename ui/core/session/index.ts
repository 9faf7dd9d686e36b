// Session bootstrap: sign-in, tenant and warehouse, session changes and the proofs they rest on.
export { createSessionController, type SessionController, type SessionSetup } from "./session-controller.js";
export type { StartupHooks } from "./startup.js";
export type { ShellPort, EventStreamPort } from "./shell-port.js";
export { session, type SessionState } from "./session-state.js";
export { sessionTransitions, createViewTransitionCoordinator, type ViewTransitionCoordinator, type TransitionKind } from "./transition-coordinator.js";
export {
  parseAuthoritativeTenant,
  parseTenantSwitchResponse,
  assertBoundMutationTenant,
  SessionProofError,
  TENANT_CONTEXT_DRIFT,
  TENANT_SWITCH_RESPONSE_UNPROVEN,
  type AuthoritativeTenant,
} from "./proofs.js";
export { tenantIdOf, tenantName, tenantRoleLabel, type Tenant, type SessionUser } from "./tenant.js";
export { TENANT_SWITCH_SIGNAL_KEY } from "./tenant-switch-signal.js";
export { resetTenantState, onTenantReset, TENANT_BOUND_DEVICE_KEYS } from "./tenant-reset.js";
