#include "bounded_program.h"

#include <glib.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <thread>

namespace quarlon::devices {

namespace {

using Clock = std::chrono::steady_clock;

/** How often a running program is checked for the stop token. */
constexpr std::chrono::milliseconds CHECK_INTERVAL{100};

/** In the child before exec: die with this process's waiting thread, and not a moment later. */
void dieWithParent(gpointer parent) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The parent may have died before the signal was armed.
  if (getppid() != static_cast<pid_t>(GPOINTER_TO_INT(parent))) _exit(127);
}

std::string validUtf8(const std::string& bytes) {
  g_autofree gchar* valid = g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size()));
  return valid;
}

class Child {
 public:
  explicit Child(GPid pid) : pid_(pid) {}
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  /** A child still running when its owner gives up on it is killed and reaped. */
  ~Child() {
    if (!reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    g_spawn_close_pid(pid_);
  }

  /** Its wait status once it has ended; none while it runs. */
  std::optional<int> ended() {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done != pid_) return std::nullopt;
    reaped_ = true;
    return status;
  }

 private:
  GPid pid_;
  bool reaped_ = false;
};

struct Pipe {
  int fd;
  std::string* into;
};

/** Reads what is there; false at the end of the stream. */
bool drain(const Pipe& pipe) {
  std::array<char, 16384> buffer;
  const ssize_t count = read(pipe.fd, buffer.data(), buffer.size());
  if (count < 0) return errno == EINTR || errno == EAGAIN;
  if (count == 0) return false;
  const std::size_t room = OUTPUT_LIMIT - std::min(OUTPUT_LIMIT, pipe.into->size());
  pipe.into->append(buffer.data(), std::min(room, static_cast<std::size_t>(count)));
  return true;
}

}  // namespace

std::expected<ProgramRun, ProgramFailure> runBounded(const std::vector<std::string>& argv, const std::string& folder,
                                                     const ProgramLimits& limits) {
  const auto deadline = Clock::now() + limits.timeLimit;
  std::vector<gchar*> arguments;
  for (const auto& argument : argv) arguments.push_back(const_cast<gchar*>(argument.c_str()));
  arguments.push_back(nullptr);
  g_auto(GStrv) environment = g_environ_setenv(g_get_environ(), "TMPDIR", folder.c_str(), TRUE);

  GPid pid = 0;
  int outFd = -1;
  int errFd = -1;
  g_autoptr(GError) error = nullptr;
  const auto spawnFlags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD);
  if (!g_spawn_async_with_pipes(folder.c_str(), arguments.data(), environment, spawnFlags, dieWithParent,
                                GINT_TO_POINTER(getpid()), &pid, nullptr, &outFd, &errFd, &error)) {
    return std::unexpected(ProgramFailure{ProgramFailure::Kind::NotStarted, error->message});
  }
  Child child(pid);
  ProgramRun run;
  std::vector<Pipe> open{{outFd, &run.standardOutput}, {errFd, &run.standardError}};
  const auto closeAll = [&] {
    for (const auto& pipe : open) close(pipe.fd);
    open.clear();
  };

  std::optional<int> status;
  while (!status) {
    if (limits.stop.stop_requested()) {
      closeAll();
      return std::unexpected(ProgramFailure{ProgramFailure::Kind::Stopped, {}});
    }
    const auto now = Clock::now();
    if (now >= deadline) {
      closeAll();
      return std::unexpected(ProgramFailure{ProgramFailure::Kind::TimedOut, {}});
    }
    const auto wait = std::min(CHECK_INTERVAL, std::chrono::ceil<std::chrono::milliseconds>(deadline - now));
    if (open.empty()) {
      // Both streams are closed: only the exit is left to wait for.
      std::this_thread::sleep_for(std::min(wait, std::chrono::milliseconds(10)));
    } else {
      std::vector<pollfd> polled;
      for (const auto& pipe : open) polled.push_back({pipe.fd, POLLIN, 0});
      poll(polled.data(), polled.size(), static_cast<int>(wait.count()));
      for (std::size_t i = polled.size(); i-- > 0;) {
        if (polled[i].revents != 0 && !drain(open[i])) {
          close(open[i].fd);
          open.erase(open.begin() + static_cast<std::ptrdiff_t>(i));
        }
      }
    }
    if (open.empty()) status = child.ended();
  }
  run.succeeded = g_spawn_check_wait_status(*status, nullptr) != FALSE;
  run.standardOutput = validUtf8(run.standardOutput);
  run.standardError = validUtf8(run.standardError);
  return run;
}

}  // namespace quarlon::devices
