/*
 * GLib-backed helpers for temporary files: createTemporaryDirectory returns its new directory
 * inside a ScopedRemoval, so the directory and its contents go when that object does, and
 * writePrivateFile writes a file with owner-only permissions.
 */
#include "temporary_paths.h"

#include <glib.h>

#include <filesystem>

namespace quarlon::devices {

ScopedRemoval::~ScopedRemoval() {
  // A moved-from object has an empty path and removes nothing.
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::expected<void, std::string> writePrivateFile(const std::string& path, std::string_view bytes) {
  g_autoptr(GError) error = nullptr;
  // The 0600 mode applies when the file is created.
  if (!g_file_set_contents_full(path.c_str(), bytes.data(), static_cast<gssize>(bytes.size()), G_FILE_SET_CONTENTS_NONE,
                                0600, &error)) {
    return std::unexpected(std::string(error->message));
  }
  return {};
}

std::expected<ScopedRemoval, std::string> createTemporaryDirectory(const char* pattern) {
  g_autoptr(GError) error = nullptr;
  g_autofree gchar* path = g_dir_make_tmp(pattern, &error);
  if (path == nullptr) return std::unexpected(std::string(error->message));
  // The path is copied into the string before g_autofree releases GLib's buffer.
  return ScopedRemoval(path);
}

}  // namespace quarlon::devices
