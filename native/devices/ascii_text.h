/*
 * Byte-wise ASCII helpers: trimming of the six C white-space characters and case mapping of A–Z
 * only, so bytes above 127, such as UTF-8 sequences, pass through unchanged.
 */
#pragma once
// Text helpers for the ASCII lines and settings that scales speak.
#include <algorithm>
#include <string>
#include <string_view>

namespace quarlon::scale {

inline bool isAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Returns a view into the caller's text, so that text must outlive the result; input made only of
// white space yields an empty view.
inline std::string_view trimAscii(std::string_view text) {
  while (!text.empty() && isAsciiSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isAsciiSpace(text.back())) text.remove_suffix(1);
  return text;
}

inline std::string toLowerAscii(std::string_view text) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
  return lower;
}

inline std::string toUpperAscii(std::string_view text) {
  std::string upper(text);
  std::ranges::transform(upper, upper.begin(), [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
  return upper;
}

}  // namespace quarlon::scale
