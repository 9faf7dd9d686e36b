/*
 * Takes an exclusive, non-blocking flock on a lock file and keeps its descriptor open for as long
 * as the object lives. Moves hand the descriptor on and leave -1 behind, so exactly one object
 * closes it and releases the lock.
 */
#include "instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace quarlon {

std::expected<InstanceLock, InstanceLock::Error> InstanceLock::take(const std::string& path) {
  // O_NOFOLLOW refuses a symbolic link at `path`, and O_CLOEXEC keeps the descriptor from programs
  // this process executes.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return std::unexpected(Error{Failure::Unavailable, path + ": " + std::strerror(errno)});
  // flock belongs to the open file: it ends when the process does, however it ends.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, because close may overwrite errno.
    const int error = errno;
    ::close(fd);
    // With LOCK_NB, EWOULDBLOCK means another open file holds the lock; any other error counts as
    // Unavailable.
    if (error == EWOULDBLOCK)
      return std::unexpected(Error{Failure::HeldByAnother, path + " is held by another program"});
    return std::unexpected(Error{Failure::Unavailable, path + ": " + std::strerror(error)});
  }
  return InstanceLock(fd);
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
  if (this != &other) {
    // Closing the current descriptor releases its lock before this object takes over the other's.
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace quarlon
