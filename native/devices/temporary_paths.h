#pragma once
// Temporary directories that are removed, with what is in them, on every path out of a scope.
#include <expected>
#include <string>
#include <string_view>
#include <utility>

namespace quarlon::devices {

/** Removes a path, and everything below it, when it goes out of scope; failures are ignored. */
class ScopedRemoval {
 public:
  explicit ScopedRemoval(std::string path) : path_(std::move(path)) {}
  ScopedRemoval(ScopedRemoval&& other) noexcept : path_(std::exchange(other.path_, {})) {}
  ScopedRemoval& operator=(ScopedRemoval&&) = delete;
  ~ScopedRemoval();

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

/** Writes `bytes` as a new file only the user can read; fails with GLib's reason. */
std::expected<void, std::string> writePrivateFile(const std::string& path, std::string_view bytes);

/** A new private directory in the system's temporary directory; fails with GLib's reason. */
std::expected<ScopedRemoval, std::string> createTemporaryDirectory(const char* pattern);

}  // namespace quarlon::devices
