// Preloaded into the host by the desktop soak (LD_PRELOAD): every page reply and script-engine
// object must be answered, created and released on the main thread, and this library reports
// each one that is not, with the calling stack. The engine cannot be instrumented by a
// sanitizer and its reference counts are atomic, so a release on the wrong thread is no data
// race to ThreadSanitizer; it shows only as a rare crash inside the engine.
//
// QUARLON_PROBE_LOG     file the reports are appended to (standard error without it)
// QUARLON_PROBE_HANDOFF_DELAY_US
//                       after a thread other than the main one queues work for the main loop,
//                       it sleeps this long: the main thread then finishes its part first, and
//                       a copy the other thread still holds becomes the last one. This widens a
//                       window of nanoseconds into one that every round of the soak hits.
//
// Only the process named quarlon_wms is checked; the probe takes itself out of LD_PRELOAD
// there, so the engine's own processes and other children start without it.
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// GLib and WebKit types stay opaque: the probe loads into the host without their headers.
using GType = unsigned long;
using Pointer = void*;

bool active = false;
int logFd = STDERR_FILENO;
useconds_t handoffDelayUs = 0;

__attribute__((constructor)) void setUp() {
  char name[32] = {};
  if (const int fd = open("/proc/self/comm", O_RDONLY | O_CLOEXEC); fd >= 0) {
    const ssize_t length = read(fd, name, sizeof name - 1);
    close(fd);
    if (length > 0 && name[length - 1] == '\n') name[length - 1] = '\0';
  }
  active = std::strcmp(name, "quarlon_wms") == 0;
  if (!active) return;
  unsetenv("LD_PRELOAD");
  if (const char* path = std::getenv("QUARLON_PROBE_LOG")) {
    const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) logFd = fd;
  }
  if (const char* delay = std::getenv("QUARLON_PROBE_HANDOFF_DELAY_US")) handoffDelayUs = std::atoi(delay);
  // Tells the reader that the probe runs: no report then means something.
  char line[64];
  const int length = std::snprintf(line, sizeof line, "PROBE active in pid %ld\n", static_cast<long>(getpid()));
  (void)!write(logFd, line, length);
}

bool offMainThread() { return active && syscall(SYS_gettid) != getpid(); }

void report(const char* what) {
  char line[160];
  const int length =
      std::snprintf(line, sizeof line, "OFF-MAIN %s on thread %ld\n", what, static_cast<long>(syscall(SYS_gettid)));
  void* frames[32];
  const int count = backtrace(frames, 32);
  // One write per part; reports from several threads may interleave only between them.
  (void)!write(logFd, line, length);
  backtrace_symbols_fd(frames, count, logFd);
  (void)!write(logFd, "--\n", 3);
}

template <class Fn>
Fn* next(const char* name) {
  return reinterpret_cast<Fn*>(dlsym(RTLD_NEXT, name));
}

/** Whether `object` is a script-engine object (a JSCContext or JSCValue). */
bool isScriptObject(Pointer object) {
  using GetType = GType();
  using IsA = int(Pointer, GType);
  static auto* contextType = reinterpret_cast<GetType*>(dlsym(RTLD_DEFAULT, "jsc_context_get_type"));
  static auto* valueType = reinterpret_cast<GetType*>(dlsym(RTLD_DEFAULT, "jsc_value_get_type"));
  static auto* isA = reinterpret_cast<IsA*>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
  if (object == nullptr || contextType == nullptr || valueType == nullptr || isA == nullptr) return false;
  return isA(object, contextType()) || isA(object, valueType());
}

}  // namespace

extern "C" {

void webkit_script_message_reply_unref(Pointer reply) {
  static auto* real = next<void(Pointer)>("webkit_script_message_reply_unref");
  if (offMainThread()) report("webkit_script_message_reply_unref");
  real(reply);
}

void webkit_script_message_reply_return_value(Pointer reply, Pointer value) {
  static auto* real = next<void(Pointer, Pointer)>("webkit_script_message_reply_return_value");
  if (offMainThread()) report("webkit_script_message_reply_return_value");
  real(reply, value);
}

void webkit_script_message_reply_return_error_message(Pointer reply, const char* message) {
  static auto* real = next<void(Pointer, const char*)>("webkit_script_message_reply_return_error_message");
  if (offMainThread()) report("webkit_script_message_reply_return_error_message");
  real(reply, message);
}

Pointer jsc_value_new_string(Pointer context, const char* text) {
  static auto* real = next<Pointer(Pointer, const char*)>("jsc_value_new_string");
  if (offMainThread()) report("jsc_value_new_string");
  return real(context, text);
}

void g_object_unref(Pointer object) {
  static auto* real = next<void(Pointer)>("g_object_unref");
  if (offMainThread() && isScriptObject(object)) report("g_object_unref of a script-engine object");
  real(object);
}

unsigned g_idle_add_full(int priority, Pointer function, Pointer data, Pointer notify) {
  static auto* real = next<unsigned(int, Pointer, Pointer, Pointer)>("g_idle_add_full");
  const unsigned id = real(priority, function, data, notify);
  if (handoffDelayUs > 0 && offMainThread()) usleep(handoffDelayUs);
  return id;
}
}
