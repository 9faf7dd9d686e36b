import { hostBridge } from "./host.js";

// Placeholder start: shows which mode the station runs in until the shell mounts here.
const app = document.getElementById("app");
if (app) {
  const bridge = hostBridge();
  app.textContent = bridge ? `Quarlon WMS v${bridge.version}` : "Quarlon WMS (Browser-Modus)";
}
