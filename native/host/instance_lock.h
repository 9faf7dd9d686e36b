#pragma once
// One running program per user. The session bus makes a second start in the same desktop
// session raise the running window; this lock also stops a start that has no session bus
// (or another one), since every instance of a user works on the same label store.
#include <expected>
#include <string>

namespace quarlon {

class InstanceLock {
 public:
  enum class Failure { HeldByAnother, Unavailable };
  struct Error {
    Failure failure;
    std::string message;
  };

  /**
   * Takes the lock file at `path` (created if missing). Held until the object goes; neither
   * child programs nor a re-executed program inherit it.
   */
  static std::expected<InstanceLock, Error> take(const std::string& path);

  InstanceLock(InstanceLock&& other) noexcept;
  InstanceLock& operator=(InstanceLock&& other) noexcept;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock();

 private:
  explicit InstanceLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace quarlon
