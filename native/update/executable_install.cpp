#include "executable_install.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quarlon::update {

namespace {

std::string failure(const char* what) {
  return std::string("Installation fehlgeschlagen: ") + what + ": " + std::strerror(errno);
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::expected<void, std::string> replaceExecutable(const std::filesystem::path& target, std::string_view bytes) {
  struct stat current {};
  if (::stat(target.c_str(), &current) != 0) return std::unexpected(failure("Programmdatei nicht gefunden"));
  // Same folder, so the rename stays on one file system and is atomic.
  std::string temporary = (target.parent_path() / ("." + target.filename().string() + ".update-XXXXXX")).string();
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return std::unexpected(failure("temporäre Datei"));
  const auto abandon = [&](const char* what) {
    std::string message = failure(what);
    ::close(fd);
    ::unlink(temporary.c_str());
    return std::unexpected(std::move(message));
  };
  if (!writeAll(fd, bytes)) return abandon("Schreiben");
  if (::fchmod(fd, current.st_mode & 07777) != 0) return abandon("Rechte");
  if (::fsync(fd) != 0) return abandon("Sichern");
  if (::close(fd) != 0) {
    std::string message = failure("Schließen");
    ::unlink(temporary.c_str());
    return std::unexpected(std::move(message));
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    std::string message = failure("Ersetzen");
    ::unlink(temporary.c_str());
    return std::unexpected(std::move(message));
  }
  // The rename itself must survive a power cut too.
  const int folder = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return {};
}

}  // namespace quarlon::update
