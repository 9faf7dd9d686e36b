#pragma once
// The process-restart service: after an update the program starts again from its
// (now replaced) executable with the arguments it was started with.
#include <filesystem>
#include <string>
#include <vector>

namespace quarlon {

/** The file this process was started from. Resolve it at start-up: once replaced, /proc names it deleted. */
std::filesystem::path ownExecutable();

/** Replaces this process by `executable` with `args` (argv[0] first); returns only the failure. */
std::string execRestart(const std::filesystem::path& executable, const std::vector<std::string>& args);

}  // namespace quarlon
