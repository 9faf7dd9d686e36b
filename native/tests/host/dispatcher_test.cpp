/*
 * Tests the dispatcher's routing with a small command table of its own. Each command first turns
 * its arguments into a Job or an error, and only a Job ever runs. An Async command's Job runs off
 * the main thread, and its answer comes back through the main context. The last test checks that
 * stopAndWait requests stop, waits for running work and drops its answer.
 */
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

#include "dispatcher.h"

namespace quarlon::bridge {
namespace {

/** A small command table that records what ran and where. */
struct Fixture {
  // Counts Job runs, not argument checks, so a refused call leaves it at zero.
  std::atomic<int> printed{0};
  std::thread::id asyncThread;

  std::array<Command, 3> table{
      Command{"print_raw", Mode::Sync,
              [this](const Args& args, CommandContext&) -> std::expected<Job, std::string> {
                // Fails for a missing key and for a value of another type, as the number 42 below
                // shows; the error returns before any Job exists.
                auto printer = args.required<std::string>("printer");
                if (!printer) return std::unexpected(printer.error());
                return [this, printer = *printer]() -> CommandResult {
                  ++printed;
                  // An empty name passes decoding and fails only when the Job runs, as a command
                  // error.
                  if (printer.empty()) return std::unexpected("Drucker nicht gefunden: ");
                  return Json(nullptr);
                };
              }},
      commandWithoutArgs("list_printers", Mode::Sync,
                         []() -> CommandResult {
                           return Json::array({Json{{"is_default", true}}});
                         }),
      commandWithoutArgs("auto_detect_scale", Mode::Async,
                         [this]() -> CommandResult {
                           // Written on the worker thread and read by the test only after the
                           // answer came through the main context.
                           asyncThread = std::this_thread::get_id();
                           return Json{{"port", "/dev/ttyUSB0"}};
                         }),
  };
  WorkerJobs workers;
  Dispatcher dispatcher{table, CommandContext{}, workers};

  CommandResult call(std::string_view name, const char* args) {
    std::optional<CommandResult> answer;
    dispatcher.dispatch(name, Json::parse(args), [&](CommandResult result) { answer = std::move(result); });
    // Asynchronous answers arrive through the main context.
    while (!answer) g_main_context_iteration(nullptr, TRUE);
    return *answer;
  }
};

TEST(Dispatcher, SynchronousCommandAnswersItsResult) {
  Fixture f;
  EXPECT_EQ(f.call("print_raw", R"({"printer":"Zebra"})").value(), Json(nullptr));
  EXPECT_EQ(f.call("list_printers", "{}").value().dump(), R"([{"is_default":true}])");
  EXPECT_EQ(f.printed, 1);
}

TEST(Dispatcher, CommandErrorIsTheAnswerOfThatCallOnly) {
  Fixture f;
  EXPECT_EQ(f.call("print_raw", R"({"printer":""})").error(), "Drucker nicht gefunden: ");
  EXPECT_TRUE(f.call("print_raw", R"({"printer":"Zebra"})"));
}

TEST(Dispatcher, NamesAreMatchedExactly) {
  Fixture f;
  for (const char* name : {"Print_raw", "PRINT_RAW", "print_raw ", "print", ""}) {
    // Different case, a trailing space, a prefix and the empty name all get unknownCommandError
    // with the name as sent.
    EXPECT_EQ(f.call(name, R"({"printer":"Zebra"})").error(), unknownCommandError(name)) << name;
  }
  EXPECT_EQ(f.printed, 0) << "a near-miss name must not run the command";
}

TEST(Dispatcher, BadArgumentsStopTheCommandBeforeItRuns) {
  Fixture f;
  EXPECT_FALSE(f.call("print_raw", "{}"));
  EXPECT_FALSE(f.call("print_raw", R"({"printer":42})"));
  EXPECT_EQ(f.printed, 0);
}

TEST(Dispatcher, AsynchronousCommandRunsOffTheMainThreadAndAnswersOnIt) {
  Fixture f;
  EXPECT_EQ(f.call("auto_detect_scale", "{}").value()["port"], "/dev/ttyUSB0");
  EXPECT_NE(f.asyncThread, std::this_thread::get_id());
}

// At the program's end running work is told to stop and waited for; its answer is dropped.
TEST(Dispatcher, TheProgramsEndStopsRunningWorkAndWaitsForIt) {
  WorkerJobs workers;
  std::atomic<bool> started = false;
  std::atomic<bool> returned = false;
  const Command table[] = {Command{"wait_for_end", Mode::Async,
                                   [&](const Args&, CommandContext& context) -> std::expected<Job, std::string> {
                                     // The stop token is copied out of the context into the Job,
                                     // whose loop spins until stop is requested.
                                     return [&, stop = context.stop]() -> CommandResult {
                                       started = true;
                                       while (!stop.stop_requested()) std::this_thread::yield();
                                       returned = true;
                                       return Json("too late");
                                     };
                                   }}};
  Dispatcher dispatcher{table, CommandContext{}, workers};
  bool answered = false;
  dispatcher.dispatch("wait_for_end", Json::object(), [&](CommandResult) { answered = true; });
  while (!started) std::this_thread::yield();
  // The test spins until started, so stopAndWait meets running work; once it returns, the Job must
  // have finished.
  workers.stopAndWait();
  EXPECT_TRUE(returned);
  // Non-blocking iterations drain everything pending, and none of it may be the dropped answer.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace quarlon::bridge
