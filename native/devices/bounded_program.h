#pragma once
// Runs an external program with a time limit: it is killed when the limit is over, when
// the program ends (stop token), and when this process dies (the kernel's parent-death
// signal), so it never outlives the station.
#include <chrono>
#include <expected>
#include <stop_token>
#include <string>
#include <vector>

namespace quarlon::devices {

struct ProgramRun {
  bool succeeded = false;
  /** At most OUTPUT_LIMIT bytes each; invalid UTF-8 replaced. */
  std::string standardOutput;
  std::string standardError;
};

struct ProgramLimits {
  std::chrono::milliseconds timeLimit;
  std::stop_token stop{};
};

struct ProgramFailure {
  enum class Kind { NotStarted, TimedOut, Stopped } kind;
  std::string reason;  // why it could not be started
};

/** Output beyond this many bytes per stream is read and dropped. */
inline constexpr std::size_t OUTPUT_LIMIT = 1 << 20;

/**
 * Runs `argv` (argv[0] looked up in PATH, never through a shell) in `folder`, which is
 * also its TMPDIR, and collects its output.
 */
std::expected<ProgramRun, ProgramFailure> runBounded(const std::vector<std::string>& argv, const std::string& folder,
                                                     const ProgramLimits& limits);

}  // namespace quarlon::devices
