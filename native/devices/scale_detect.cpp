#include "scale_detect.h"

#include <glib.h>

#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

#include "line_buffer.h"
#include "serial_port.h"

namespace quarlon::scale {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto LISTEN_TIME = 650ms;
constexpr auto READ_TIMEOUT = 150ms;
constexpr std::size_t READ_BYTES = 128;

/** Shared by the port threads: the first detection is kept and ends the others. */
struct Search {
  std::atomic<bool> over{false};
  std::mutex mutex;
  std::optional<DetectedScale> result;

  void report(DetectedScale scale) {
    std::scoped_lock lock(mutex);
    if (!result) result = std::move(scale);
    over = true;
  }
};

/** Noise at a wrong speed is rarely valid UTF-8; a scale's lines always are. */
bool isValidText(std::string_view line) { return g_utf8_validate_len(line.data(), line.size(), nullptr); }

/** Listens on an open port for one listening period; the protocol of the first scale line heard. */
std::optional<LineProtocol> listen(SerialPort& port, const std::atomic<bool>& over) {
  const auto until = Clock::now() + LISTEN_TIME;
  LineBuffer lines;
  std::array<char, READ_BYTES> chunk;
  std::optional<LineProtocol> heard;
  while (!heard && !over && Clock::now() < until) {
    const auto read = port.read(chunk);
    if (read.status == SerialPort::ReadStatus::TimedOut) continue;
    if (read.status != SerialPort::ReadStatus::Data) break;
    lines.append(std::string_view(chunk.data(), read.size), [&](std::string_view line) {
      if (!heard && isValidText(line)) heard = detect_scale_line(line);
    });
  }
  return heard;
}

void probePort(const std::string& path, Search& search) {
  for (const auto baud : DETECTION_BAUDS) {
    if (search.over) return;
    auto port = SerialPort::open(path, LineSettings{.baud = baud, .readTimeout = READ_TIMEOUT});
    if (!port) continue;  // busy or absent: the next speed may still get it
    if (const auto heard = listen(*port, search.over)) {
      search.report(DetectedScale{path, baud, *heard});
      return;
    }
  }
}

}  // namespace

std::expected<std::optional<DetectedScale>, std::string> detectScale(const std::vector<std::string>& ports) {
  Search search;
  bool allStarted = true;
  {
    std::vector<std::jthread> probes;
    for (const auto& path : ports) {
      try {
        probes.emplace_back(probePort, std::cref(path), std::ref(search));
      } catch (const std::system_error&) {
        allStarted = false;
        search.over = true;
        break;
      }
    }
  }  // every probe has ended here
  if (!allStarted) return std::unexpected("Die Waagensuche konnte nicht gestartet werden");
  return std::move(search.result);
}

}  // namespace quarlon::scale
