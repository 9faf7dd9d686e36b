#pragma once
// A new program file prepared beside the installed one and then put in its place
// atomically: written, flushed to disk and renamed over it. Until then, and on any
// failure, the installed program stays as it was and the prepared file is removed.
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace quarlon::update {

class StagedExecutable {
 public:
  /** An empty private file in the folder of `target`; fails with the system's reason. */
  static std::expected<StagedExecutable, std::string> create(const std::filesystem::path& target);

  StagedExecutable(StagedExecutable&& other) noexcept;
  StagedExecutable& operator=(StagedExecutable&&) = delete;
  ~StagedExecutable();

  /** The open file, for writing the package into it. */
  int descriptor() const { return descriptor_; }

  /**
   * The file's bytes as written so far, mapped read-only (not copied into memory); valid
   * until install() or the end of this object. Fails with the system's reason.
   */
  std::expected<std::string_view, std::string> contents();

  /** Gives the file the target's permissions, flushes it and renames it over the target. */
  std::expected<void, std::string> install();

 private:
  StagedExecutable(std::filesystem::path target, std::string path, int descriptor)
      : target_(std::move(target)), path_(std::move(path)), descriptor_(descriptor) {}
  void unmap();

  std::filesystem::path target_;
  std::string path_;  // empty once installed
  int descriptor_ = -1;
  void* mapping_ = nullptr;
  std::size_t mappedLength_ = 0;
};

}  // namespace quarlon::update
