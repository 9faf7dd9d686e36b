#pragma once
// One serial port, opened raw through termios for exclusive use and closed with its owner.
#include <termios.h>
#include <chrono>

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quarlon::scale {

enum class Parity { None, Even, Odd };

struct LineSettings {
  std::uint32_t baud = 9600;
  std::uint8_t dataBits = 8;  // 7 or 8
  Parity parity = Parity::None;
  std::uint8_t stopBits = 1;  // 1 or 2
  std::chrono::milliseconds readTimeout{500};
};

class SerialPort {
 public:
  /**
   * Opens `path` for exclusive use without flow control; fails with a text naming the port
   * and the cause. Closing restores the line settings the port had before.
   */
  static std::expected<SerialPort, std::string> open(const std::string& path, const LineSettings& settings);

  SerialPort(SerialPort&& other) noexcept;
  SerialPort& operator=(SerialPort&& other) noexcept;
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;
  ~SerialPort();

  enum class ReadStatus { Data, TimedOut, Ended, Failed };
  struct ReadResult {
    ReadStatus status;
    std::size_t size = 0;
  };
  /** Waits up to the read time-out for bytes and reads what has arrived into `buffer`. */
  ReadResult read(std::span<char> buffer);

  /** Writes every byte, waiting at most one read time-out while the port is full; false on failure. */
  bool write(std::string_view bytes);

 private:
  SerialPort(int fd, std::chrono::milliseconds readTimeout) : fd_(fd), readTimeout_(readTimeout) {}
  void close();

  int fd_ = -1;
  std::chrono::milliseconds readTimeout_;
  std::optional<termios> original_;  // restored on close
  bool exclusive_ = false;           // TIOCEXCL taken, released on close
};

}  // namespace quarlon::scale
