import { hostBridge } from "./host.js";
import { store } from "./store.js";

// Start-up until the shell takes over this document: name the mode and the server in use.
const app = document.getElementById("app");
const bridge = hostBridge();
if (!bridge) {
  console.warn("Browser-Modus: keine Drucker, keine Waage; Sitzung im Seitenspeicher.");
}
const server = await store.getBaseUrl();
if (app) {
  app.textContent = bridge ? `Quarlon WMS v${bridge.version} · ${server}` : `Quarlon WMS (Browser-Modus) · ${server}`;
}
