/*
 * Turns a stream request into checked settings and runs the reader loop that feeds parsed scale
 * lines to a sink. Callers build settings with streamSettingsFrom first, then run runStream on a
 * reader thread. runStream opens the port through openWithinDeadline, sends a KCP scale its
 * command, and hands each line from LineBuffer to readingFrom, which picks the parser by protocol.
 * The shared stop flag is checked before each open attempt and between reads, so a stop takes
 * effect within one read time-out or one retry pause.
 */
#include "scale_stream.h"

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "ascii_text.h"
#include "line_buffer.h"

namespace quarlon::scale {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Goes into LineSettings.readTimeout and bounds each blocking read, so a set stop flag is seen
// within about half a second.
constexpr auto READ_TIMEOUT = 500ms;
// With the 100 ms pause below, this gives roughly twenty open attempts before runStream gives up.
constexpr auto OPEN_DEADLINE = 2s;
constexpr auto OPEN_RETRY_PAUSE = 100ms;
// One read takes at most this many bytes; anything beyond waits for the next read.
constexpr std::size_t READ_BUFFER_BYTES = 8192;
// Sent only when the trimmed command in the settings is empty.
constexpr std::string_view DEFAULT_COMMAND = "SIR";

// Matching is exact, so "None" or "EVEN" give nullopt, which streamSettingsFrom reports as its
// parity error.
std::optional<Parity> parityFromId(std::string_view id) {
  if (id == "none") return Parity::None;
  if (id == "even") return Parity::Even;
  if (id == "odd") return Parity::Odd;
  return std::nullopt;
}

/** The scale may still be starting up or the adapter re-enumerating: retry briefly. */
std::optional<SerialPort> openWithinDeadline(const StreamSettings& settings, const std::atomic<bool>& stop) {
  const auto deadline = Clock::now() + OPEN_DEADLINE;
  while (!stop) {
    // The deadline is checked only after a failed attempt, so at least one attempt is made unless
    // stop is already set.
    if (auto port = SerialPort::open(settings.port, settings.line)) return std::move(*port);
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(OPEN_RETRY_PAUSE);
  }
  // Reached only when stop was set, possibly before any attempt.
  return std::nullopt;
}

std::optional<ScaleFrame> readingFrom(std::string_view line, const StreamSettings& settings) {
  // DE legacy lines get the configured unit because they may carry none; every other protocol is
  // parsed as KCP.
  if (settings.protocol == Protocol::KernDeLegacy) return parse_de_legacy_line(line, settings.unit);
  const auto grams = parse_kcp_line(line);
  // Lines that do not parse as a weight are dropped without a frame.
  if (!grams) return std::nullopt;
  return ScaleFrame{*grams, kcp_line_is_stable(line)};
}

}  // namespace

std::expected<StreamSettings, std::string> streamSettingsFrom(const StreamRequest& request) {
  // Checks run in the order data bits, parity, stop bits, protocol, and the first fault wins; baud
  // is not checked here, an unsupported rate fails later in SerialPort::open.
  if (request.dataBits != 7 && request.dataBits != 8) return std::unexpected("data_bits must be 7 or 8");
  const auto parity = parityFromId(request.parity);
  if (!parity) return std::unexpected("parity must be none, even or odd");
  if (request.stopBits != 1 && request.stopBits != 2) return std::unexpected("stop_bits must be 1 or 2");
  const auto protocol = protocolFromId(request.protocol);
  if (!protocol) return std::unexpected("unsupported scale protocol");
  // Only "g" or "G" select grams; any other text, including an empty one, gives kilograms.
  return StreamSettings{
      .port = request.port,
      .line = LineSettings{.baud = request.baud,
                           .dataBits = request.dataBits,
                           .parity = *parity,
                           .stopBits = request.stopBits,
                           .readTimeout = READ_TIMEOUT},
      .protocol = *protocol,
      .command = toUpperAscii(trimAscii(request.command)),
      .unit = request.unit == "g" || request.unit == "G" ? Unit::Gram : Unit::Kilogram,
  };
}

void runStream(const StreamSettings& settings, const std::atomic<bool>& stop, const FrameSink& onFrame) {
  auto port = openWithinDeadline(settings, stop);
  // A failed open or a stop during the retries ends the stream without any frame.
  if (!port) return;
  // Only KCP scales get the command; DE legacy scales are read without writing anything.
  if (settings.protocol == Protocol::KernKcp) {
    // Asked once; a scale that misses it stays silent and the packer types the weight.
    port->write(std::string(settings.command.empty() ? DEFAULT_COMMAND : settings.command) + "\r\n");
  }
  std::vector<char> buffer(READ_BUFFER_BYTES);
  LineBuffer lines;
  while (!stop) {
    const auto read = port->read(buffer);
    // A quiet line just loops back to check the stop flag.
    if (read.status == SerialPort::ReadStatus::TimedOut) continue;
    // Leaving the function destroys the port, which restores its line settings and releases it.
    if (read.status != SerialPort::ReadStatus::Data) return;  // unplugged or failed: the stream ends
    // Every complete line counts, also when one read brings several.
    lines.append(std::string_view(buffer.data(), read.size), [&](std::string_view line) {
      // Frames reach onFrame on this reader thread, in the order their lines arrived.
      if (const auto frame = readingFrom(line, settings)) onFrame(*frame);
    });
  }
}

}  // namespace quarlon::scale
