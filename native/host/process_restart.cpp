/*
 * Restarts the program. `ownExecutable` reads the /proc/self/exe link, and `execRestart` replaces
 * the process with `execv`, turning the argument strings into a null-terminated argv.
 */
#include "process_restart.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quarlon {

std::filesystem::path ownExecutable() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error);
}

std::string execRestart(const std::filesystem::path& executable, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  ::execv(executable.c_str(), argv.data());
  // Reached only when execv fails, so errno still holds its reason.
  return "restarting " + executable.string() + " failed: " + std::strerror(errno);
}

}  // namespace quarlon
