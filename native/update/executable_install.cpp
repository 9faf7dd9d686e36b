/*
 * Prepares a replacement program file beside the installed one and swaps it in with a single
 * rename. create() makes a hidden temporary file from a mkostemp template in the target's folder,
 * the caller writes the package through descriptor(), and contents() maps what was written
 * read-only so it can be checked. install() copies the target's permission bits, flushes the file,
 * closes it and renames it over the target. If install() is never reached or fails, the destructor
 * unmaps the view, closes the descriptor and unlinks the temporary file.
 */
#include "executable_install.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace quarlon::update {

namespace {

std::string failure(const char* what) {
  return std::string("Installation fehlgeschlagen: ") + what + ": " + std::strerror(errno);
}

}  // namespace

std::expected<StagedExecutable, std::string> StagedExecutable::create(const std::filesystem::path& target) {
  // The target must already exist, so a missing program fails before any temporary file is
  // created.
  if (::access(target.c_str(), F_OK) != 0) return std::unexpected(failure("Programmdatei nicht gefunden"));
  // Same folder, so the rename stays on one file system and is atomic.
  std::string path = (target.parent_path() / ("." + target.filename().string() + ".update-XXXXXX")).string();
  // mkostemp rewrites the trailing XXXXXX of path in place, so path_ gets the real name; O_CLOEXEC
  // keeps the descriptor out of child processes.
  const int descriptor = ::mkostemp(path.data(), O_CLOEXEC);
  if (descriptor < 0) return std::unexpected(failure("temporäre Datei"));
  return StagedExecutable(target, std::move(path), descriptor);
}

// The moved-from object is left with an empty path, descriptor -1 and no mapping, so its
// destructor neither unmaps, closes nor unlinks anything.
StagedExecutable::StagedExecutable(StagedExecutable&& other) noexcept
    : target_(std::move(other.target_)),
      path_(std::exchange(other.path_, {})),
      descriptor_(std::exchange(other.descriptor_, -1)),
      mapping_(std::exchange(other.mapping_, nullptr)),
      mappedLength_(std::exchange(other.mappedLength_, 0)) {}

StagedExecutable::~StagedExecutable() {
  unmap();
  if (descriptor_ >= 0) ::close(descriptor_);
  // path_ is empty after a successful install, so the file now at the target path is never
  // unlinked.
  if (!path_.empty()) ::unlink(path_.c_str());
}

void StagedExecutable::unmap() {
  if (mapping_ != nullptr) ::munmap(mapping_, mappedLength_);
  mapping_ = nullptr;
  mappedLength_ = 0;
}

std::expected<std::string_view, std::string> StagedExecutable::contents() {
  // Any earlier view becomes invalid here; mapping again picks up the file's current size.
  unmap();
  struct stat written {};
  if (::fstat(descriptor_, &written) != 0) return std::unexpected(failure("Paket lesen"));
  // A zero-length mmap fails, so an empty file yields an empty view without a mapping.
  if (written.st_size == 0) return std::string_view();
  void* mapping = ::mmap(nullptr, static_cast<std::size_t>(written.st_size), PROT_READ, MAP_PRIVATE, descriptor_, 0);
  if (mapping == MAP_FAILED) return std::unexpected(failure("Paket lesen"));
  mapping_ = mapping;
  mappedLength_ = static_cast<std::size_t>(written.st_size);
  return std::string_view(static_cast<const char*>(mapping_), mappedLength_);
}

std::expected<void, std::string> StagedExecutable::install() {
  unmap();
  struct stat current {};
  if (::stat(target_.c_str(), &current) != 0) return std::unexpected(failure("Programmdatei nicht gefunden"));
  // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
  // file-type bits from st_mode.
  if (::fchmod(descriptor_, current.st_mode & 07777) != 0) return std::unexpected(failure("Rechte"));
  if (::fsync(descriptor_) != 0) return std::unexpected(failure("Sichern"));
  // descriptor_ is set to -1 before the result is checked, so the destructor never closes it
  // twice; on failure path_ is still set and the temporary file is removed.
  if (::close(std::exchange(descriptor_, -1)) != 0) return std::unexpected(failure("Schließen"));
  if (::rename(path_.c_str(), target_.c_str()) != 0) return std::unexpected(failure("Ersetzen"));
  // Cleared only after the rename succeeds, so the destructor no longer unlinks a path that is now
  // the installed program.
  path_.clear();
  // The rename itself must survive a power cut too.
  const int folder = ::open(target_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Flushing the folder is best effort: if it cannot be opened, install still reports success.
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return {};
}

}  // namespace quarlon::update
