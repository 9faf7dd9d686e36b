/*
 * Finds the machine's serial ports by scanning a sysfs tty class folder. An entry counts when it
 * has a "device" link and its type is not "0"; kept entries become /dev paths, sorted by name.
 * listSerialPorts scans /sys/class/tty and then appends the colon-separated paths from the
 * environment variable in their given order, skipping empty pieces and paths already listed.
 */
#include "serial_port_list.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <ranges>
#include <string_view>
#include <system_error>

namespace quarlon::scale {

namespace {

namespace fs = std::filesystem;

/**
 * Virtual terminals have no "device"; the serial core reports ports that are
 * configured but absent (most ttyS*) with port type 0.
 */
bool isPresentSerialDevice(const fs::path& entry) {
  std::error_code error;
  // The error_code form makes an unreadable entry count as absent instead of throwing.
  if (!fs::exists(entry / "device", error)) return false;
  std::ifstream typeFile(entry / "type");
  std::string type;
  // An entry whose type file is missing or unreadable is kept; only a type of exactly "0" drops
  // it.
  return !(typeFile >> type) || type != "0";
}

}  // namespace

std::expected<std::vector<std::string>, std::string> serialPortsIn(const fs::path& ttyClassDir) {
  std::error_code error;
  fs::directory_iterator entries(ttyClassDir, error);
  // Failing to open the folder is the only failure reported; a folder with no matching entries
  // gives an empty list.
  if (error) {
    return std::unexpected("Serielle Schnittstellen können nicht aufgelistet werden: " + error.message());
  }
  std::vector<std::string> ports;
  for (const auto& entry : entries) {
    // The folder entry's name becomes the device path, for example ttyUSB0 gives /dev/ttyUSB0.
    if (isPresentSerialDevice(entry.path())) ports.push_back("/dev/" + entry.path().filename().string());
  }
  std::ranges::sort(ports);
  return ports;
}

std::expected<std::vector<std::string>, std::string> listSerialPorts() {
  auto ports = serialPortsIn("/sys/class/tty");
  // A failed scan is returned as is, without reading the environment.
  if (!ports) return ports;
  const char* extra = std::getenv(EXTRA_SERIAL_PORTS_VARIABLE);
  if (extra == nullptr) return ports;
  // For "/dev/pts/3::/dev/pts/3" the empty middle piece and the repeated path are skipped, so only
  // one path is added.
  for (const auto piece : std::string_view(extra) | std::views::split(':')) {
    std::string path(piece.begin(), piece.end());
    if (!path.empty() && std::ranges::find(*ports, path) == ports->end()) ports->push_back(std::move(path));
  }
  return ports;
}

}  // namespace quarlon::scale
