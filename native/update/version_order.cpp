/*
 * Parses "MAJOR.MINOR.PATCH" strictly and orders versions with the defaulted comparison, which
 * compares major, then minor, then patch. takePart consumes each part from the front of the text.
 */
#include "version_order.h"

#include <charconv>

namespace quarlon::update {

namespace {

/** One decimal part up to the next dot (or the end); leading zeros beyond "0" are refused. */
std::optional<unsigned> takePart(std::string_view& rest, bool last) {
  const std::size_t end = last ? rest.size() : rest.find('.');
  // An empty part, as in "1..2", or a missing dot is refused.
  if (end == std::string_view::npos || end == 0) return std::nullopt;
  const std::string_view digits = rest.substr(0, end);
  // "0" is accepted, but "01" is refused.
  if (digits.size() > 1 && digits.front() == '0') return std::nullopt;
  unsigned value = 0;
  // Any non-digit and any value too large for unsigned both make the part fail.
  const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc{} || ptr != digits.data() + digits.size()) return std::nullopt;
  rest.remove_prefix(last ? end : end + 1);
  return value;
}

}  // namespace

std::optional<Version> parseVersion(std::string_view text) {
  const auto major = takePart(text, false);
  if (!major) return std::nullopt;
  const auto minor = takePart(text, false);
  if (!minor) return std::nullopt;
  const auto patch = takePart(text, true);
  if (!patch) return std::nullopt;
  return Version{*major, *minor, *patch};
}

bool isStrictlyNewer(std::string_view candidate, std::string_view running) {
  const auto next = parseVersion(candidate);
  const auto current = parseVersion(running);
  // A malformed version on either side means not newer.
  return next && current && *next > *current;
}

}  // namespace quarlon::update
