import { hostBridge } from "../host.js";

/** "v{version}" inside the desktop host, "Browser-Modus" when no host answers. */
export function appVersionText(): string {
  const version = hostBridge()?.version;
  return typeof version === "string" && version !== "" ? `v${version}` : "Browser-Modus";
}
