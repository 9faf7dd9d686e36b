#pragma once
// Passive scale detection: listens on every port at once for a line a scale would send.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "scale_lines.h"

namespace quarlon::scale {

/** Tried in this order on every port: the usual speeds of postal scales first. */
inline constexpr std::array<std::uint32_t, 5> DETECTION_BAUDS{9600, 4800, 2400, 1200, 19200};

struct DetectedScale {
  std::string port;
  std::uint32_t baud = 0;
  LineProtocol heard;
};

/**
 * Listens on all `ports` in parallel (one thread each, nothing is ever written)
 * and returns the first scale heard, or none. Fails only when a thread cannot be started.
 */
std::expected<std::optional<DetectedScale>, std::string> detectScale(const std::vector<std::string>& ports);

}  // namespace quarlon::scale
