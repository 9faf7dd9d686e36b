#pragma once
// Enumeration of the machine's serial ports from the sysfs tty class.
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace quarlon::scale {

/**
 * Extra device paths, separated by ':', listed after the machine's own ports.
 * The tests (native and desktop) use it to offer pseudo-terminals as scales.
 */
inline constexpr const char* EXTRA_SERIAL_PORTS_VARIABLE = "QUARLON_EXTRA_SERIAL_PORTS";

/** The serial devices of a sysfs tty class folder as /dev paths, sorted by name. */
std::expected<std::vector<std::string>, std::string> serialPortsIn(const std::filesystem::path& ttyClassDir);

/** The machine's serial ports, then the extra ones named in the environment. */
std::expected<std::vector<std::string>, std::string> listSerialPorts();

}  // namespace quarlon::scale
