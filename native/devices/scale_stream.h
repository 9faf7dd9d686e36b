#pragma once
// One scale stream: its settings as the station application gives them, and the
// reader that turns the scale's lines into frames.
#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <string>

#include "scale_lines.h"
#include "serial_port.h"

namespace quarlon::scale {

/** The arguments of `start_scale_stream`, as sent. */
struct StreamRequest {
  std::string port;
  std::uint32_t baud = 0;
  std::uint8_t dataBits = 0;
  std::string parity;
  std::uint8_t stopBits = 0;
  std::string command;
  std::string protocol;
  std::string unit;
};

struct StreamSettings {
  std::string port;
  LineSettings line;
  Protocol protocol = Protocol::KernDeLegacy;
  std::string command;         // trimmed and upper-case; asked of KCP scales
  Unit unit = Unit::Kilogram;  // for DE lines that carry no unit
};

/** Checks the request in a fixed order and normalises it; fails with the first fault's text. */
std::expected<StreamSettings, std::string> streamSettingsFrom(const StreamRequest& request);

using FrameSink = std::function<void(const ScaleFrame&)>;

/**
 * The reader thread's work: opens the port (retrying for up to 2 s), asks a KCP
 * scale to repeat, and hands every reading to `onFrame` in order, until `stop`
 * is set or the port is lost. A lost port is never reopened.
 */
void runStream(const StreamSettings& settings, const std::atomic<bool>& stop, const FrameSink& onFrame);

}  // namespace quarlon::scale
