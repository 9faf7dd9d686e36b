/*
 * Checks that InstanceLock::take gives a lock file to one holder at a time and frees it when the
 * holder is destroyed. It also checks that a program spawned while the lock is held does not keep
 * it, and that a path whose folder does not exist is reported as Unavailable. Each test gets its
 * own temporary folder.
 */
#include "instance_lock.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <optional>
#include <string>

extern char** environ;

namespace quarlon {
namespace {

class InstanceLockTest : public testing::Test {
 protected:
  void SetUp() override {
    // A fresh folder per test means no lock left over from another test can make take fail.
    folder_ = g_dir_make_tmp("instance-lock-XXXXXX", nullptr);
    ASSERT_NE(folder_, nullptr);
    path_ = std::string(folder_) + "/app.lock";
  }
  void TearDown() override {
    // The lock file goes first because g_rmdir removes only an empty folder.
    g_remove(path_.c_str());
    g_rmdir(folder_);
    g_free(folder_);
  }

  gchar* folder_ = nullptr;
  std::string path_;
};

TEST_F(InstanceLockTest, ASecondTakeFailsWhileTheFirstIsHeldAndSucceedsAfterwards) {
  std::optional<InstanceLock> first;
  {
    // The inner scope ends here, so `taken` is destroyed while `first` must still hold the lock.
    auto taken = InstanceLock::take(path_);
    ASSERT_TRUE(taken) << taken.error().message;
    first.emplace(std::move(*taken));  // moving keeps the lock
  }
  const auto second = InstanceLock::take(path_);
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error().failure, InstanceLock::Failure::HeldByAnother);
  // Destroying the held lock is all that is needed for the next take on the same path to succeed.
  first.reset();
  EXPECT_TRUE(InstanceLock::take(path_));
}

TEST_F(InstanceLockTest, AProgramStartedWhileHeldDoesNotKeepTheLock) {
  auto lock = InstanceLock::take(path_);
  ASSERT_TRUE(lock);
  // posix_spawn passes on every descriptor that is not close-on-exec.
  pid_t child = 0;
  char sleepName[] = "sleep";
  char seconds[] = "30";
  char* argv[] = {sleepName, seconds, nullptr};
  // The child stays alive across the release below. If the lock's descriptor had been inherited,
  // the child's copy would still hold the lock and the take that follows would fail.
  ASSERT_EQ(posix_spawnp(&child, "sleep", nullptr, nullptr, argv, environ), 0);
  { auto released = std::move(*lock); }
  const auto again = InstanceLock::take(path_);
  // The child is killed and reaped before the expectation, so a failing test does not leave
  // `sleep` running for 30 seconds.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(again) << again.error().message;
}

TEST_F(InstanceLockTest, AFolderThatCannotHoldTheFileIsReportedAsUnavailable) {
  // The `missing` subfolder is never created, so the lock file cannot be opened there.
  const auto lock = InstanceLock::take(std::string(folder_) + "/missing/app.lock");
  ASSERT_FALSE(lock);
  EXPECT_EQ(lock.error().failure, InstanceLock::Failure::Unavailable);
  EXPECT_NE(lock.error().message.find("missing/app.lock"), std::string::npos);
}

}  // namespace
}  // namespace quarlon
