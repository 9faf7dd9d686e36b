#include "temporary_paths.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace quarlon::devices {

ScopedRemoval::~ScopedRemoval() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::expected<TemporaryFile, std::string> TemporaryFile::create(const char* pattern) {
  g_autoptr(GError) error = nullptr;
  g_autofree gchar* path = nullptr;
  const int descriptor = g_file_open_tmp(pattern, &path, &error);
  if (descriptor < 0) return std::unexpected(std::string(error->message));
  return TemporaryFile(path, descriptor);
}

TemporaryFile::~TemporaryFile() {
  if (descriptor_ >= 0) g_close(descriptor_, nullptr);
}

std::expected<void, std::string> TemporaryFile::writeAndClose(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return std::unexpected(std::string(g_strerror(errno)));
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  g_autoptr(GError) error = nullptr;
  const bool closed = g_close(std::exchange(descriptor_, -1), &error);
  if (!closed) return std::unexpected(std::string(error->message));
  return {};
}

std::expected<ScopedRemoval, std::string> createTemporaryDirectory(const char* pattern) {
  g_autoptr(GError) error = nullptr;
  g_autofree gchar* path = g_dir_make_tmp(pattern, &error);
  if (path == nullptr) return std::unexpected(std::string(error->message));
  return ScopedRemoval(path);
}

}  // namespace quarlon::devices
