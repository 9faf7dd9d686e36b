/*
 * Picks the API base URL. It uses the WMS_API_BASE_URL environment value if that value is valid
 * UTF-8 and not empty once Unicode white space and trailing slashes are removed. Otherwise it uses
 * the built-in default.
 */
#include "server_address.h"

#include <cstdlib>

#include <glib.h>

#include "build_config.h"

namespace quarlon {
namespace {

/** The value without Unicode white space at either end; `text` must be valid UTF-8. */
std::string_view trimUnicodeSpace(std::string_view text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  while (begin < end && g_unichar_isspace(g_utf8_get_char(begin))) {
    begin = g_utf8_next_char(begin);
  }
  // Checks the last character by stepping back from `end`, one UTF-8 sequence at a time.
  while (begin < end && g_unichar_isspace(g_utf8_get_char(g_utf8_prev_char(end)))) {
    end = g_utf8_prev_char(end);
  }
  return {begin, static_cast<std::size_t>(end - begin)};
}

}  // namespace

std::string configuredApiBaseUrl(std::optional<std::string_view> environmentValue, std::string_view builtInDefault) {
  // Invalid UTF-8 goes straight to the default, since trimming requires valid UTF-8.
  if (!environmentValue || !g_utf8_validate_len(environmentValue->data(), environmentValue->size(), nullptr)) {
    return std::string(builtInDefault);
  }
  std::string_view address = trimUnicodeSpace(*environmentValue);
  while (address.ends_with('/')) address.remove_suffix(1);
  return address.empty() ? std::string(builtInDefault) : std::string(address);
}

std::string apiBaseUrlFromEnvironment() {
  const char* value = std::getenv("WMS_API_BASE_URL");
  return configuredApiBaseUrl(value ? std::optional<std::string_view>(value) : std::nullopt,
                              build::DEFAULT_API_BASE_URL);
}

}  // namespace quarlon
