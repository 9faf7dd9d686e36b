#pragma once
// How long printing waits for what it does not control, and what ends it early.
#include <chrono>
#include <stop_token>
#include <string>

namespace quarlon::devices {

struct PrintTimeouts {
  /** One call to the print server, from connecting to its last answer. */
  std::chrono::seconds printServer{20};
  /** One Ghostscript run. */
  std::chrono::seconds ghostscript{30};
};

struct PrintLimits {
  PrintTimeouts timeouts{};
  /** Requested when the program ends: waits and Ghostscript end at once. */
  std::stop_token stop{};
};

/** The answer of a print call cut short because the program ends. */
inline constexpr const char* STOPPED_BY_PROGRAM_END = "Abgebrochen: das Programm wird beendet.";

/** "Zeitüberschreitung nach N s" for the limit `limit`. */
inline std::string timeoutText(std::chrono::seconds limit) {
  return "Zeitüberschreitung nach " + std::to_string(limit.count()) + " s";
}

}  // namespace quarlon::devices
