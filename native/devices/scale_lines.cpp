/*
 * Reads scale lines as whole grams. readDecimal accepts only a sign, digits and one point before
 * from_chars runs, and toGrams scales, rounds, rejects negatives and saturates at the int64
 * maximum. DE lines must match a fixed 18-byte layout (mark, sign, a 10-byte weight, a space, a
 * 3-byte unit, CR LF), while KCP lines give their last number before a trailing "g" or "kg".
 * detect_scale_line tries the DE shape first and falls back to KCP.
 */
#include "scale_lines.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ascii_text.h"

namespace quarlon::scale {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Pieces are the runs between ASCII spaces; empty pieces are never produced.
std::vector<std::string_view> splitAtSpace(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isAsciiSpace(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !isAsciiSpace(text[i])) ++i;
    if (i > start) pieces.push_back(text.substr(start, i - start));
  }
  return pieces;
}

/** A plain decimal: optional sign, digits with at most one point, at least one digit. */
std::optional<double> readDecimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const auto digits = std::ranges::count_if(text, isDigit);
  const auto points = std::ranges::count(text, '.');
  // Every character must be a digit or the one point: "12.5" passes (3 digits + 1 point = 4
  // characters), while "1e3" and "." fail.
  if (digits == 0 || points > 1 || std::size_t(digits + points) != text.size()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return negative ? -value : value;
}

/** value × factor rounded half away from zero, saturating; none when negative. */
std::optional<std::int64_t> toGrams(double value, double factor) {
  // Half rounds away from zero: 12.5 g gives 13.
  const double grams = std::round(value * factor);
  if (grams < 0) return std::nullopt;
  // This literal becomes 2^63 as a double, outside the int64 range, so the test must come before
  // the cast.
  constexpr double LIMIT = 9223372036854775807.0;  // rounds to 2^63
  if (grams >= LIMIT) return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(grams);
}

std::optional<double> unitFactor(std::string_view unit) {
  if (unit == "g") return 1.0;
  if (unit == "kg") return 1000.0;
  return std::nullopt;
}

// KERN DE line layout.
constexpr std::size_t DE_LINE_LENGTH = 18;
constexpr std::size_t DE_WEIGHT_START = 2;
constexpr std::size_t DE_WEIGHT_LENGTH = 10;
constexpr std::size_t DE_UNIT_START = 13;
constexpr std::size_t DE_UNIT_LENGTH = 3;

bool hasDeShape(std::string_view line) { return line.size() == DE_LINE_LENGTH && line.ends_with("\r\n"); }

std::string deUnitField(std::string_view line) {
  return toLowerAscii(trimAscii(line.substr(DE_UNIT_START, DE_UNIT_LENGTH)));
}

}  // namespace

std::string_view protocolId(Protocol protocol) {
  return protocol == Protocol::KernDeLegacy ? "kern-de-legacy" : "kern-kcp";
}

std::optional<Protocol> protocolFromId(std::string_view id) {
  if (id == "kern-de-legacy") return Protocol::KernDeLegacy;
  if (id == "kern-kcp") return Protocol::KernKcp;
  return std::nullopt;
}

std::string_view unitId(Unit unit) { return unit == Unit::Gram ? "g" : "kg"; }

std::optional<ScaleFrame> parse_de_legacy_line(std::string_view line, Unit defaultUnit) {
  if (!hasDeShape(line)) return std::nullopt;
  // Byte 0 must be ' ' or 'M', byte 1 the sign (' ' or '-'), and byte 12 a space between weight
  // and unit.
  const char mark = line[0], sign = line[1];
  if ((mark != ' ' && mark != 'M') || (sign != ' ' && sign != '-') || line[12] != ' ') return std::nullopt;

  const auto weightField = trimAscii(line.substr(DE_WEIGHT_START, DE_WEIGHT_LENGTH));
  // The weight field holds only digits and points; the sign lives in byte 1, not here.
  if (weightField.empty() || !std::ranges::all_of(weightField, [](char c) { return isDigit(c) || c == '.'; })) {
    return std::nullopt;
  }
  const auto value = readDecimal(weightField);
  if (!value) return std::nullopt;

  std::string unit = deUnitField(line);
  // A blank unit field falls back to `defaultUnit`.
  if (unit.empty()) unit = unitId(defaultUnit);
  const auto factor = unitFactor(unit);
  if (!factor) return std::nullopt;

  const auto grams = toGrams(*value, *factor);
  // Any '-' in the sign byte rejects the reading, even a weight of zero.
  if (!grams || sign == '-') return std::nullopt;
  // Stable exactly when the unit field has any non-space byte; a blank field means unstable.
  const bool stable = !std::ranges::all_of(line.substr(DE_UNIT_START, DE_UNIT_LENGTH), isAsciiSpace);
  return ScaleFrame{*grams, stable};
}

std::optional<std::int64_t> parse_kcp_line(std::string_view line) {
  // Example: "S S     123.4 g" leaves the pieces "s", "s", "123.4", and the last one gives 123
  // grams.
  const std::string lower = toLowerAscii(trimAscii(line));
  if (lower.empty()) return std::nullopt;
  std::string_view rest = lower;
  double factor = 1;
  if (rest.ends_with("kg")) {
    factor = 1000;
    rest.remove_suffix(2);
  } else if (rest.ends_with("g")) {
    rest.remove_suffix(1);
  } else {
    return std::nullopt;
  }
  const auto pieces = splitAtSpace(rest);
  if (pieces.empty()) return std::nullopt;
  const auto value = readDecimal(pieces.back());
  if (!value) return std::nullopt;
  return toGrams(*value, factor);
}

bool kcp_line_is_stable(std::string_view line) {
  for (const auto piece : splitAtSpace(line)) {
    // Only words before the first number count: "S D 12.5 g" is unstable, "S S 12.5 g" is stable.
    if (readDecimal(piece)) break;
    const std::string word = toLowerAscii(piece);
    if (word == "d" || word == "sd") return false;
  }
  return true;
}

std::optional<LineProtocol> detect_scale_line(std::string_view line) {
  if (hasDeShape(line)) {
    const std::string unitField = deUnitField(line);
    std::optional<LineProtocol> heard;
    if (unitField == "g")
      heard = LineProtocol{Protocol::KernDeLegacy, Unit::Gram, true};
    else if (unitField == "kg")
      heard = LineProtocol{Protocol::KernDeLegacy, Unit::Kilogram, true};
    else if (unitField.empty())
      heard = LineProtocol{Protocol::KernDeLegacy, Unit::Kilogram, false};
    else
      return std::nullopt;  // a DE line in a unit the station does not weigh in
    // A DE scale below zero still speaks DE: read as KCP, its sign would be lost and -1 kg read as 1 kg.
    std::string withoutSign(line);
    // Byte 1 is the DE sign; the copy is cleared so that a negative DE line still counts as DE,
    // and the caller's line stays as it was.
    if (withoutSign[1] == '-') withoutSign[1] = ' ';
    // A line with the DE shape that fails the DE parse is still tried as KCP.
    if (parse_de_legacy_line(withoutSign, heard->unit)) return heard;
  }
  if (parse_kcp_line(line)) {
    // The unit comes from the trailing "kg" or "g" that parse_kcp_line has already required.
    const Unit unit = toLowerAscii(trimAscii(line)).ends_with("kg") ? Unit::Kilogram : Unit::Gram;
    return LineProtocol{Protocol::KernKcp, unit, true};
  }
  return std::nullopt;
}

}  // namespace quarlon::scale
