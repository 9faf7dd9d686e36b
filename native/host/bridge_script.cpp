/*
 * Builds the text of the script injected as window.__QUARLON__ and creates the per-run page key it
 * carries. The script captures the message handler and JSON functions in a closure and posts every
 * call as JSON with the key. It keeps the page's channels and resize listeners, which native code
 * reaches through __deliver and __resized. bridgeScript fills the version and key into
 * placeholders; newPageKey draws 16 random bytes and writes them as hex.
 */
#include "bridge_script.h"

#include <unistd.h>

#include <array>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace quarlon {

namespace {

// Every message is one JSON text; every answer is one JSON text or a rejection
// carrying the error text. Native code pushes channel values and window events
// by calling __deliver and __resized.
constexpr std::string_view SCRIPT = R"JS(
(() => {
  if (window.__QUARLON__) return;
  // Taken before the page's scripts run. The key proves to the host that a message comes
  // from this object in the app's main frame: other frames can reach the handler, but
  // never this closure.
  const handler = window.webkit.messageHandlers.quarlon;
  const postMessage = handler.postMessage.bind(handler);
  const stringify = JSON.stringify;
  const parse = JSON.parse;
  const key = __KEY__;
  const post = (message) =>
    postMessage(stringify({ ...message, key })).then(
      (answer) => parse(answer),
      (error) => { throw typeof error === "string" ? error : (error && error.message) || String(error); });

  const channels = new Map();
  let nextChannelId = 1;
  const resizeListeners = new Set();

  const bridge = {
    version: __VERSION__,
    invoke: (command, args) => post({ kind: "invoke", command, args: args ?? {} }),
    createChannel(onmessage) {
      const channel = { id: nextChannelId++, onmessage, toJSON() { return { __channel: this.id }; } };
      channels.set(channel.id, channel);
      return channel;
    },
    window: {
      minimize: () => post({ kind: "window", op: "minimize" }),
      toggleMaximize: () => post({ kind: "window", op: "toggleMaximize" }),
      close: () => post({ kind: "window", op: "close" }),
      isMaximized: () => post({ kind: "window", op: "isMaximized" }),
      onResized(callback) {
        resizeListeners.add(callback);
        return () => resizeListeners.delete(callback);
      },
    },
    http: {
      open: (request) => post({ kind: "http", op: "open", request }),
      send: (requestId) => post({ kind: "http", op: "send", requestId }),
      readChunk: (bodyId) => post({ kind: "http", op: "readChunk", bodyId }),
      cancelRequest: (requestId) => post({ kind: "http", op: "cancelRequest", requestId }),
      cancelBody: (bodyId) => post({ kind: "http", op: "cancelBody", bodyId }),
    },
    updater: {
      check: () => post({ kind: "updater", op: "check" }),
      downloadAndInstall: (rid, channel) => post({ kind: "updater", op: "downloadAndInstall", rid, channel }),
      restart: () => post({ kind: "updater", op: "restart" }),
    },
    __deliver(channelId, value) {
      const channel = channels.get(channelId);
      if (channel) channel.onmessage(value);
    },
    __resized() {
      for (const callback of resizeListeners) callback();
    },
  };
  Object.defineProperty(window, "__QUARLON__", { value: Object.freeze(bridge), enumerable: false });

  // Drag regions: pressing on an element marked data-drag-region moves the window,
  // a double press toggles maximise; controls inside a region keep their clicks.
  document.addEventListener("mousedown", (event) => {
    if (event.button !== 0 || !(event.target instanceof Element)) return;
    if (!event.target.closest("[data-drag-region]")) return;
    if (event.target.closest("button, a, input, select, textarea, [contenteditable], [data-no-drag]")) return;
    event.preventDefault();
    post({ kind: "window", op: event.detail === 2 ? "toggleMaximize" : "startDrag" });
  }, true);
})();
)JS";

}  // namespace

// Each placeholder is replaced once. If one is missing from SCRIPT, find returns npos and replace
// throws std::out_of_range.
std::string bridgeScript(std::string_view version, std::string_view pageKey) {
  std::string script(SCRIPT);
  const auto fill = [&](std::string_view placeholder, std::string_view value) {
    // Dumping as JSON turns the value into a quoted, escaped string literal, so "ab" is inserted
    // as "\"ab\"" and a quote in the value cannot end the literal.
    script.replace(script.find(placeholder), placeholder.size(), nlohmann::json(std::string(value)).dump());
  };
  fill("__VERSION__", version);
  fill("__KEY__", pageKey);
  return script;
}

std::string newPageKey() {
  std::array<unsigned char, 16> bytes{};
  // A failure to get entropy throws instead of returning a guessable key.
  if (getentropy(bytes.data(), bytes.size()) != 0) throw std::runtime_error("getentropy failed");
  std::string key;
  for (const unsigned char byte : bytes) {
    constexpr std::string_view DIGITS = "0123456789abcdef";
    // High nibble first: byte 0x3c becomes "3c", so 16 bytes give 32 characters.
    key += DIGITS[byte >> 4];
    key += DIGITS[byte & 0xf];
  }
  return key;
}

}  // namespace quarlon
