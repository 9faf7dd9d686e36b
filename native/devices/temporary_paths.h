#pragma once
// Temporary files and directories that are removed on every path out of a scope.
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

/** A new private file in the system's temporary directory; "XXXXXX" in `pattern` becomes random characters. */
class TemporaryFile {
 public:
  /** Fails with GLib's reason. */
  static std::expected<TemporaryFile, std::string> create(const char* pattern);

  TemporaryFile(TemporaryFile&& other) noexcept
      : removal_(std::move(other.removal_)), descriptor_(std::exchange(other.descriptor_, -1)) {}
  TemporaryFile& operator=(TemporaryFile&&) = delete;
  ~TemporaryFile();

  /** Writes all of `bytes` and closes the file; fails with the system's reason. */
  std::expected<void, std::string> writeAndClose(std::string_view bytes);
  const std::string& path() const { return removal_.path(); }

 private:
  TemporaryFile(std::string path, int descriptor) : removal_(std::move(path)), descriptor_(descriptor) {}

  ScopedRemoval removal_;
  int descriptor_;
};

/** A new private directory in the system's temporary directory; fails with GLib's reason. */
std::expected<ScopedRemoval, std::string> createTemporaryDirectory(const char* pattern);

}  // namespace quarlon::devices
