#pragma once
#include <string>
#include <string_view>

namespace quarlon {

/** Name of the script message handler the injected object posts to. */
inline constexpr const char* BRIDGE_HANDLER_NAME = "quarlon";

/** The global object `window.__QUARLON__`, injected before the page's own scripts run. */
std::string bridgeScript(std::string_view version);

}  // namespace quarlon
