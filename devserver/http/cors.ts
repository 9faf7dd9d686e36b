// Cross-origin policy: requests without Origin, from the devserver's own pages and
// from the desktop client are admitted; every other origin is refused, so that a
// web page elsewhere cannot drive the server (or its test controls) through a browser.
import { DESKTOP_ORIGIN } from "../../ui/core/host.js";

const LOOPBACK_NAMES = ["127.0.0.1", "localhost", "[::1]"];
const WILDCARD_HOSTS = new Set(["0.0.0.0", "::", ""]);

export type OriginCheck = (origin: string, hostHeader: string | undefined) => boolean;

export function originPolicy(host: string, port: number): OriginCheck {
  const own = new Set<string>([DESKTOP_ORIGIN]);
  const bracketed = host.includes(":") ? `[${host}]` : host;
  own.add(`http://${bracketed}:${port}`);
  if (LOOPBACK_NAMES.includes(bracketed)) {
    for (const name of LOOPBACK_NAMES) own.add(`http://${name}:${port}`);
  }
  // Listening on every interface, the page's own address is whatever the browser used.
  const anyInterface = WILDCARD_HOSTS.has(host);
  return (origin, hostHeader) => own.has(origin) || (anyInterface && hostHeader !== undefined && origin === `http://${hostHeader}`);
}

/** Headers every answer to an admitted cross-origin request carries. */
export function corsHeaders(origin: string): Record<string, string> {
  return {
    "access-control-allow-origin": origin,
    "access-control-expose-headers": "set-auth-token, x-two-factor-token, idempotent-replayed",
    vary: "Origin",
  };
}

export function preflightHeaders(origin: string): Record<string, string> {
  return {
    ...corsHeaders(origin),
    "access-control-allow-methods": "GET, POST, PUT, PATCH, DELETE, OPTIONS",
    "access-control-allow-headers": "Authorization, Content-Type, Accept, Idempotency-Key, x-two-factor-token",
    "access-control-max-age": "600",
  };
}
