#pragma once
// Base64 (RFC 4648, standard alphabet with padding) for data crossing the bridge.
#include <expected>
#include <string>
#include <string_view>

namespace quarlon::devices {

/**
 * Decodes `text` after removing leading and trailing white space. Strict: only the
 * standard alphabet, padded to a multiple of four, "=" only at the end. Fails with
 * a German description of the first fault.
 */
std::expected<std::string, std::string> decodeBase64(std::string_view text);

/** Standard alphabet with padding. */
std::string encodeBase64(std::string_view bytes);

}  // namespace quarlon::devices
