#include "version_stamp.h"

#include <cstring>

#include "build_config.h"

// Writable and external, so the compiler keeps the bytes as they are in the file and
// reads them at run time. Layout: the marker, the version, then NUL padding to the end.
extern "C" {
extern char quarlon_version_stamp[48];
char quarlon_version_stamp[48] = "\x7fquarlon-version:" QUARLON_VERSION_TEXT;
}

namespace quarlon::update {

namespace {

constexpr std::size_t MARKER_LENGTH = 17;  // "\x7fquarlon-version:"

/** Taken from the stamp itself, so the marker occurs exactly once in the executable. */
std::string_view marker() { return std::string_view(quarlon_version_stamp, MARKER_LENGTH); }

}  // namespace

std::string_view runningVersion() {
  const char* version = quarlon_version_stamp + MARKER_LENGTH;
  return std::string_view(version, strnlen(version, sizeof quarlon_version_stamp - MARKER_LENGTH));
}

std::optional<std::string> stampedVersion(std::string_view executable) {
  const std::size_t at = executable.find(marker());
  if (at == std::string_view::npos || executable.find(marker(), at + 1) != std::string_view::npos) return std::nullopt;
  const std::string_view slot = executable.substr(at + MARKER_LENGTH, sizeof quarlon_version_stamp - MARKER_LENGTH);
  return std::string(slot.substr(0, slot.find('\0')));
}

}  // namespace quarlon::update
