#pragma once
#include <string>
#include <string_view>

namespace quarlon {

/** Name of the script message handler the injected object posts to. */
inline constexpr const char* BRIDGE_HANDLER_NAME = "quarlon";

/**
 * The global object `window.__QUARLON__`, injected into the main frame before the page's
 * own scripts run; it sends `pageKey` with every message.
 */
std::string bridgeScript(std::string_view version, std::string_view pageKey);

/** A fresh random page key (128 bits, hex) for one run of the program. */
std::string newPageKey();

}  // namespace quarlon
