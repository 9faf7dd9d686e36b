#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace quarlon {

/**
 * The configured server address from a raw WMS_API_BASE_URL value: trimmed,
 * every trailing "/" removed; none, invalid UTF-8 or nothing left yields the
 * built-in default.
 */
std::string configuredApiBaseUrl(std::optional<std::string_view> environmentValue, std::string_view builtInDefault);

/** Reads WMS_API_BASE_URL afresh and applies the rule above with the build's default. */
std::string apiBaseUrlFromEnvironment();

}  // namespace quarlon
