#pragma once
// The postal scales' serial line protocols, read as whole grams: the continuous
// 18-byte lines of KERN DE scales ("kern-de-legacy") and the KCP / MT-SICS text
// answers ("kern-kcp"). Pure functions; the stream and the detection use them.
#include <cstdint>
#include <optional>
#include <string_view>

namespace quarlon::scale {

enum class Protocol { KernDeLegacy, KernKcp };
enum class Unit { Gram, Kilogram };

/** The protocol id the station application uses ("kern-de-legacy", "kern-kcp"). */
std::string_view protocolId(Protocol protocol);
std::optional<Protocol> protocolFromId(std::string_view id);
/** "g" or "kg". */
std::string_view unitId(Unit unit);

/** One reading: whole grams (never negative) and whether the scale reports it settled. */
struct ScaleFrame {
  std::int64_t grams = 0;
  bool stable = false;
  bool operator==(const ScaleFrame&) const = default;
};

/** What one line reveals about the scale that sent it. */
struct LineProtocol {
  Protocol protocol;
  Unit unit;
  bool unitDetected;  // false when the line carried no unit and kilograms were assumed
  bool operator==(const LineProtocol&) const = default;
};

/**
 * A KERN DE line (18 bytes including CR LF) as a reading; `defaultUnit` applies
 * while the unit field is blank, which is also what marks the reading unstable.
 */
std::optional<ScaleFrame> parse_de_legacy_line(std::string_view line, Unit defaultUnit);

/** A KCP / MT-SICS line: the last number before a trailing "g" or "kg", in grams. */
std::optional<std::int64_t> parse_kcp_line(std::string_view line);

/** False when a status word "D" or "SD" (dynamic) precedes the line's first number. */
bool kcp_line_is_stable(std::string_view line);

/** Which protocol and unit one received line (line end included) speaks, if any. */
std::optional<LineProtocol> detect_scale_line(std::string_view line);

}  // namespace quarlon::scale
