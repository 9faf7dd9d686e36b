#pragma once
// Three-part release versions ("1.4.2") and their order.
#include <compare>
#include <optional>
#include <string_view>

namespace quarlon::update {

struct Version {
  unsigned major = 0;
  unsigned minor = 0;
  unsigned patch = 0;
  auto operator<=>(const Version&) const = default;
};

/** "MAJOR.MINOR.PATCH" with decimal parts only; anything else is none. */
std::optional<Version> parseVersion(std::string_view text);

/** Only a strictly newer, well-formed candidate counts; equal, older or malformed never do. */
bool isStrictlyNewer(std::string_view candidate, std::string_view running);

}  // namespace quarlon::update
