/*
 * Implements the pseudo-terminal scale. The constructor opens a non-blocking master and keeps the
 * port side open in raw mode. send and sendContinuously write the scale's bytes to the master, and
 * received drains what the host wrote back. unplug stops the sender thread before closing the
 * master. deLine formats a fixed-width KERN DE line.
 */
#include "devices/pty_scale.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace quarlon::scale::testing {

PtyScale::PtyScale() {
  // O_NONBLOCK lets send drop bytes, and received stop, when nothing more fits or arrives, instead
  // of blocking.
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    throw std::runtime_error("no pseudo-terminal");
  }
  port_ = ::ptsname(master_);
  // Holding this side open keeps sent bytes buffered until the host opens the port.
  portSide_ = ::open(port_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios raw{};
  if (portSide_ < 0 || ::tcgetattr(portSide_, &raw) != 0) throw std::runtime_error("pseudo-terminal not usable");
  ::cfmakeraw(&raw);  // no echo, no CR/LF translation before the host sets its own mode
  ::tcsetattr(portSide_, TCSANOW, &raw);
}

PtyScale::~PtyScale() {
  unplug();
  if (portSide_ >= 0) ::close(portSide_);
}

void PtyScale::send(std::string_view bytes) {
  // A scale does not wait for a listener: what does not fit is lost.
  while (!bytes.empty()) {
    const ssize_t written = ::write(master_, bytes.data(), bytes.size());
    // A full buffer makes write fail rather than block, which ends the send.
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void PtyScale::sendContinuously(std::string bytes, std::chrono::milliseconds interval) {
  // The thread owns its copy of the bytes and checks the stop token between sends, so a stop waits
  // at most about one interval.
  sender_ = std::jthread([this, bytes = std::move(bytes), interval](std::stop_token stop) {
    while (!stop.stop_requested()) {
      send(bytes);
      std::this_thread::sleep_for(interval);
    }
  });
}

std::string PtyScale::received() {
  std::string bytes;
  char chunk[256];
  ssize_t count;
  while ((count = ::read(master_, chunk, sizeof chunk)) > 0) bytes.append(chunk, static_cast<std::size_t>(count));
  return bytes;
}

void PtyScale::unplug() {
  // The sender is joined before master_ is closed, so it never writes to a closed descriptor.
  if (sender_.joinable()) {
    sender_.request_stop();
    sender_.join();
  }
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

std::string deLine(std::string_view weight, std::string_view unit, char sign) {
  std::string line = " ";
  line += sign;
  // The weight is right-aligned in 10 columns and the unit in 3. deLine("1.234", "kg") gives
  // space, sign, five spaces, 1.234, space, space, kg, CR LF: 18 bytes.
  line += std::string(10 - weight.size(), ' ') + std::string(weight);
  line += ' ';
  line += std::string(3 - unit.size(), ' ') + std::string(unit);
  return line + "\r\n";
}

}  // namespace quarlon::scale::testing
