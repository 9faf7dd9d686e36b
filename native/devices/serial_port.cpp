/*
 * Wraps a serial device's file descriptor. open rejects unknown baud rates, opens the device
 * non-blocking, takes exclusive access, saves its termios settings and switches it to raw mode
 * with the requested framing and no flow control. read waits in poll for up to the read time-out
 * and reports one of four statuses; write loops until every byte is out. close restores the saved
 * settings, releases exclusivity and closes the descriptor. It runs from the destructor and from
 * move assignment, and a move leaves the source with descriptor -1, so only one object ever closes
 * it.
 */
#include "serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

namespace quarlon::scale {

namespace {

// Pairs a numeric rate with the termios speed constant that cfsetispeed and cfsetospeed need.
struct SpeedCode {
  std::uint32_t baud;
  speed_t code;
};

// Only these fourteen rates are accepted by open.
constexpr std::array SPEEDS{
    SpeedCode{300, B300},       SpeedCode{600, B600},       SpeedCode{1200, B1200},     SpeedCode{1800, B1800},
    SpeedCode{2400, B2400},     SpeedCode{4800, B4800},     SpeedCode{9600, B9600},     SpeedCode{19200, B19200},
    SpeedCode{38400, B38400},   SpeedCode{57600, B57600},   SpeedCode{115200, B115200}, SpeedCode{230400, B230400},
    SpeedCode{460800, B460800}, SpeedCode{921600, B921600},
};

// Linear search over the table: 9600 gives B9600, while 14400 gives nullopt and open fails before
// touching the device.
std::optional<speed_t> speedCode(std::uint32_t baud) {
  for (const auto& speed : SPEEDS) {
    if (speed.baud == baud) return speed.code;
  }
  return std::nullopt;
}

// The caller passes errno right after the failing call, before other calls can change it.
std::string failure(const std::string& path, std::string_view what, int error) {
  return "Schnittstelle " + path + " " + std::string(what) + ": " + std::strerror(error);
}

// Any value other than 7 gives eight data bits; streamSettingsFrom already limits the value to 7
// or 8.
tcflag_t dataBitsFlag(std::uint8_t dataBits) { return dataBits == 7 ? CS7 : CS8; }

// None adds no bits, which leaves parity off because open has already cleared PARENB and PARODD.
tcflag_t parityFlags(Parity parity) {
  switch (parity) {
    case Parity::Even: return PARENB;
    case Parity::Odd: return PARENB | PARODD;
    case Parity::None: break;
  }
  return 0;
}

}  // namespace

std::expected<SerialPort, std::string> SerialPort::open(const std::string& path, const LineSettings& settings) {
  const auto speed = speedCode(settings.baud);
  // Checked first so an unsupported rate never opens or locks the device.
  if (!speed) return std::unexpected("Baudrate " + std::to_string(settings.baud) + " wird nicht unterstützt");

  // Non-blocking so that neither opening nor reading waits on modem lines; reads wait in poll.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  // The error names the path and the cause taken from errno.
  if (fd < 0) return std::unexpected(failure(path, "lässt sich nicht öffnen", errno));
  // Made right after opening so every early return below closes the descriptor through the
  // destructor; with no saved settings and no exclusivity yet, that close neither restores nor
  // releases anything.
  SerialPort port(fd, settings.readTimeout);

  termios options{};
  // Fails for a path that is not a terminal, such as a regular file.
  if (::tcgetattr(fd, &options) != 0) return std::unexpected(failure(path, "ist keine serielle Schnittstelle", errno));
  // Exclusive before anything changes: a second opener (detection while a stream reads)
  // is refused instead of stealing bytes or changing the speed under the reader.
  if (::ioctl(fd, TIOCEXCL) != 0) return std::unexpected(failure(path, "lässt sich nicht exklusiv öffnen", errno));
  // Set only after TIOCEXCL succeeded, so a later failure still releases it on close.
  port.exclusive_ = true;
  // Saved before cfmakeraw changes the copy; close writes these back.
  port.original_ = options;
  ::cfmakeraw(&options);
  // Clears size, parity, stop bits and hardware flow control so none of the previous settings
  // survives before the requested ones are set.
  options.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  // CLOCAL ignores the modem control lines and CREAD turns the receiver on.
  options.c_cflag |= CLOCAL | CREAD | dataBitsFlag(settings.dataBits) | parityFlags(settings.parity);
  if (settings.stopBits == 2) options.c_cflag |= CSTOPB;
  // Software flow control is off so XON and XOFF bytes pass through as data.
  options.c_iflag &= ~(IXON | IXOFF | IXANY);
  // With VMIN and VTIME at zero a read returns at once with whatever is there; the waiting happens
  // in poll.
  options.c_cc[VMIN] = 0;
  options.c_cc[VTIME] = 0;
  ::cfsetispeed(&options, *speed);
  ::cfsetospeed(&options, *speed);
  // TCSANOW applies the settings immediately; on failure the destructor restores the saved ones.
  if (::tcsetattr(fd, TCSANOW, &options) != 0) {
    return std::unexpected(failure(path, "lässt sich nicht einstellen", errno));
  }
  return port;
}

// The source keeps no descriptor, saved settings or exclusivity, so its destructor does nothing.
SerialPort::SerialPort(SerialPort&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      readTimeout_(other.readTimeout_),
      original_(std::exchange(other.original_, std::nullopt)),
      exclusive_(std::exchange(other.exclusive_, false)) {}

// Closes the port this object holds before taking over the other's; a self-move changes nothing.
SerialPort& SerialPort::operator=(SerialPort&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    readTimeout_ = other.readTimeout_;
    original_ = std::exchange(other.original_, std::nullopt);
    exclusive_ = std::exchange(other.exclusive_, false);
  }
  return *this;
}

SerialPort::~SerialPort() { close(); }

// Safe to call again: the descriptor is set to -1 at the end.
void SerialPort::close() {
  if (fd_ < 0) return;
  // The port is left as it was found: probing a modem or another device during
  // detection must not change its line settings.
  if (original_) ::tcsetattr(fd_, TCSANOW, &*original_);
  // Released explicitly: a pseudo-terminal outlives its last close while its master is open,
  // and would keep refusing the next opener.
  if (exclusive_) ::ioctl(fd_, TIOCNXCL);
  ::close(fd_);
  fd_ = -1;
}

// A poll time-out or an interrupting signal both read as TimedOut; a poll error or an invalid
// descriptor is Failed; a hang-up or error event falls through to read, whose result decides.
SerialPort::ReadResult SerialPort::read(std::span<char> buffer) {
  pollfd wait{fd_, POLLIN, 0};
  const int ready = ::poll(&wait, 1, static_cast<int>(readTimeout_.count()));
  if (ready == 0 || (ready < 0 && errno == EINTR)) return {ReadStatus::TimedOut};
  if (ready < 0 || (wait.revents & POLLNVAL) != 0) return {ReadStatus::Failed};
  const ssize_t count = ::read(fd_, buffer.data(), buffer.size());
  // Returns only what has arrived, at most the buffer's size.
  if (count > 0) return {ReadStatus::Data, static_cast<std::size_t>(count)};
  // Zero bytes after poll reported readiness means the device ended.
  if (count == 0) return {ReadStatus::Ended};
  // No data despite readiness, or an interrupted read, counts as a quiet line.
  if (errno == EAGAIN || errno == EINTR) return {ReadStatus::TimedOut};
  return {ReadStatus::Failed};
}

// Partial writes advance through the bytes; a full port waits for POLLOUT up to one read time-out,
// a signal retries, and a poll time-out, a zero count or any other error returns false.
bool SerialPort::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd_, bytes.data(), bytes.size());
    if (count > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(count));
    } else if (count < 0 && errno == EAGAIN) {
      pollfd wait{fd_, POLLOUT, 0};
      if (::poll(&wait, 1, static_cast<int>(readTimeout_.count())) <= 0) return false;
    } else if (!(count < 0 && errno == EINTR)) {
      return false;
    }
  }
  // An empty input returns true without writing.
  return true;
}

}  // namespace quarlon::scale
