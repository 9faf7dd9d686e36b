#pragma once
#include <string>
#include <string_view>

namespace quarlon::http {

/**
 * The transport's URL scope: every https URL; plain http only to the loopback
 * host named localhost or 127.0.0.1, any port. Returns an empty string when the
 * URL is allowed, else the German reason the request is refused.
 */
std::string scopeRefusal(std::string_view url);

}  // namespace quarlon::http
