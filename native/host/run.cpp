#include "run.h"

#include <gtk/gtk.h>
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app_context.h"
#include "app_window.h"
#include "build_config.h"
#include "commands/command_table.h"
#include "dispatcher.h"
#include "http_transport.h"
#include "instance_lock.h"
#include "main_thread.h"
#include "process_restart.h"
#include "scale_stream_state.h"
#include "signal_connection.h"
#include "update_service.h"
#include "version_stamp.h"
#include "worker_jobs.h"

namespace quarlon {

namespace {

constexpr std::size_t STARTUP_STACK_BYTES = 8 * 1024 * 1024;

[[noreturn]] void fail(const char* message, int status) {
  std::fprintf(stderr, "%s\n", message);
  std::exit(status);
}

/** Builds the application context on a thread of its own with an 8 MiB stack and waits for it. */
std::expected<AppContext, std::string> buildContextOnStartupThread() {
  struct Job {
    std::optional<std::expected<AppContext, std::string>> result;
  } job;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, STARTUP_STACK_BYTES);
  pthread_t thread;
  const int created = pthread_create(
      &thread, &attributes,
      [](void* data) -> void* {
        static_cast<Job*>(data)->result = buildAppContext();
        return nullptr;
      },
      &job);
  pthread_attr_destroy(&attributes);
  if (created != 0) fail("unable to create thread with 8MiB stack", EXIT_FAILURE);
  pthread_join(thread, nullptr);
  return std::move(*job.result);
}

/** Everything that lives from start-up to the end of the process. */
struct Host {
  // Declared first: the commands and the updater hand their work to it.
  WorkerJobs workers;
  http::Transport transport;
  std::shared_ptr<scale::ScaleStreamState> scaleStreams;
  std::optional<bridge::Dispatcher> dispatcher;
  AppContext context;
  std::unique_ptr<AppWindow> window;
  std::optional<UpdateService> updates;
  bool restartRequested = false;  // main thread only
  bool windowClosed = false;      // main thread only
  bool automation = false;
  // Declared last: disconnected before anything their handlers use goes.
  SignalConnection activated;
  SignalConnection windowRemoved;
};

void onActivate(GtkApplication* app, gpointer data) {
  auto* host = static_cast<Host*>(data);
  if (host->window) {
    // Exactly one window: a second start of the program in this session brings it forward.
    host->window->raise();
    return;
  }
  host->window =
      std::make_unique<AppWindow>(app, host->context.config, *host->dispatcher, host->transport, host->automation);
  if (g_getenv("QUARLON_TRACE_STARTUP") != nullptr) {
    // For start-up measurements: the moment the station application is up and talking.
    host->window->bridge().onFirstCommandAnswered([] { std::fprintf(stderr, "startup: first command answered\n"); });
  }
  host->window->bridge().setUpdateService(&*host->updates);
  host->window->present();
}

/** The window is gone: no channel value may reach it, and a running scale stream ends with it. */
void onWindowRemoved(GtkApplication*, GtkWindow*, gpointer data) {
  auto* host = static_cast<Host*>(data);
  host->windowClosed = true;
  host->scaleStreams->shutdown();
}

/** The user's instance lock; without a usable runtime folder the program runs unguarded. */
std::optional<InstanceLock> takeInstanceLock() {
  const gchar* folder = g_get_user_runtime_dir();
  g_mkdir_with_parents(folder, 0700);
  g_autofree gchar* path = g_build_filename(folder, (std::string(build::APP_ID) + ".lock").c_str(), nullptr);
  auto lock = InstanceLock::take(path);
  if (lock) return std::move(*lock);
  if (lock.error().failure == InstanceLock::Failure::HeldByAnother) {
    fail((std::string(build::PRODUCT_NAME) +
          " is already running for this user, outside this session's bus: its window cannot be brought forward")
             .c_str(),
         EXIT_FAILURE);
  }
  std::fprintf(stderr, "running without the instance lock: %s\n", lock.error().message.c_str());
  return std::nullopt;
}

bool hasFlag(int argc, char** argv, std::string_view flag) {
  for (int i = 1; i < argc; ++i) {
    if (flag == argv[i]) return true;
  }
  return false;
}

}  // namespace

int run(int argc, char** argv) {
  if (hasFlag(argc, argv, "--version")) {
    std::printf("%s %s\n", build::PRODUCT_NAME, std::string(update::runningVersion()).c_str());
    return 0;
  }
  // Taken before the toolkit consumes its options: a restart passes them on unchanged.
  const std::vector<std::string> startArgs(argv, argv + argc);
  const auto executable = ownExecutable();
  // 1. The application with the toolkit's defaults; the display is needed from here on.
  if (!gtk_init_check(&argc, &argv)) {
    fail("running the application failed: no display (set DISPLAY, or start under Xvfb)", EXIT_FAILURE);
  }
  // One instance per user session: the application id is claimed on the session bus, and a
  // second start only asks the running instance to raise its window (two instances would
  // share and corrupt one label store).
  g_autoptr(GtkApplication) app = gtk_application_new(build::APP_ID, G_APPLICATION_DEFAULT_FLAGS);
  g_autoptr(GError) registerError = nullptr;
  if (!g_application_register(G_APPLICATION(app), nullptr, &registerError)) {
    fail(("running the application failed: " + std::string(registerError->message)).c_str(), EXIT_FAILURE);
  }
  char* programOnly[] = {argv[0], nullptr};  // options are ours, not GApplication's
  if (g_application_get_is_remote(G_APPLICATION(app))) {
    std::fprintf(stderr, "%s is already running in this session: its window is brought forward\n", build::PRODUCT_NAME);
    return g_application_run(G_APPLICATION(app), 1, programOnly);  // activates the running instance
  }
  // A start that cannot reach a running instance over the bus (none, or another one) is
  // still turned away while one runs for this user.
  const auto instanceLock = takeInstanceLock();
  // 2. The HTTP transport, its URL scope built in.
  auto host = std::make_unique<Host>();
  // Remote control of the window only in builds made for the desktop tests.
  host->automation = hasFlag(argc, argv, "--automation");
  if (host->automation && !QUARLON_WEB_AUTOMATION) fail("--automation is not available in this build", EXIT_FAILURE);
  // Channel values reach the page through the window's bridge, while there is one.
  Host* hostPtr = host.get();
  const bridge::ChannelSink pushToChannel = [hostPtr](std::uint64_t channel, bridge::Json value) {
    runOnMainThread([hostPtr, channel, value = std::move(value)]() mutable {
      if (hostPtr->window && !hostPtr->windowClosed) hostPtr->window->bridge().deliverToChannel(channel, value);
    });
  };
  // 3. The updater from its build settings, then the process restart: closing the window
  //    ends the event loop, and the program starts again once everything is torn down.
  auto updater = updaterFromBuildSettings(host->workers.stopToken());
  if (!updater) fail(("running the application failed: " + updater.error()).c_str(), EXIT_FAILURE);
  host->updates.emplace(std::move(*updater), host->workers, pushToChannel, [hostPtr, app] {
    hostPtr->restartRequested = true;
    if (GtkWindow* window = gtk_application_get_active_window(app)) gtk_window_close(window);
  });
  // 4. The managed scale stream state, empty until the page starts a stream.
  host->scaleStreams = std::make_shared<scale::ScaleStreamState>();
  // 5. The dispatcher.
  host->dispatcher.emplace(commandTable(),
                           bridge::CommandContext{.pushToChannel = pushToChannel, .scaleStreams = host->scaleStreams},
                           host->workers);
  // 6. The application context, built on its own thread with a large stack.
  auto context = buildContextOnStartupThread();
  if (!context) {
    std::fprintf(stderr, "failed to build the application context: %s\n", context.error().c_str());
    std::exit(101);
  }
  host->context = std::move(*context);
  host->activated = SignalConnection(app, "activate", G_CALLBACK(onActivate), host.get());
  host->windowRemoved = SignalConnection(app, "window-removed", G_CALLBACK(onWindowRemoved), host.get());
  // 7. Run on the main thread until the window is closed.
  const int status = g_application_run(G_APPLICATION(app), 1, programOnly);
  // Running print jobs, Ghostscript and downloads are cut short and waited for: nothing
  // the window started outlives it, and no temporary file is left behind.
  host->workers.stopAndWait();
  if (status != 0) fail("running the application failed", status);
  if (host->restartRequested) {
    host.reset();
    // The new program claims the application id at once: this one gives it up first. The bus
    // answers ReleaseName only once the name is free; merely closing the connection would leave
    // the release to the bus daemon's own time, and the new program could take itself for a
    // second instance.
    if (GDBusConnection* bus = g_application_get_dbus_connection(G_APPLICATION(app))) {
      g_autoptr(GVariant) released = g_dbus_connection_call_sync(
          bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ReleaseName",
          g_variant_new("(s)", build::APP_ID), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
      g_dbus_connection_close_sync(bus, nullptr, nullptr);
    }
    fail(("running the application failed: " + execRestart(executable, startArgs)).c_str(), EXIT_FAILURE);
  }
  return 0;
}

}  // namespace quarlon
