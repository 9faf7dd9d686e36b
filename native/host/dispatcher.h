#pragma once
// The command bridge's dispatcher: exact, case-sensitive names; arguments decoded
// before a command runs; synchronous commands on the calling (main) thread,
// asynchronous ones as worker jobs with the answer back on the main thread.
#include <concepts>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <type_traits>

#include "command_args.h"
#include "print_limits.h"
#include "worker_jobs.h"

namespace quarlon::scale {
class ScaleStreamState;
}

namespace quarlon::bridge {

using CommandResult = std::expected<Json, std::string>;

template <class T>
concept OptionalValue = std::same_as<T, std::optional<typename T::value_type>>;

/**
 * The one way a command wraps what it did: the error text unchanged; otherwise the
 * value as JSON, where nothing (`void`, an empty optional) is null.
 */
template <class T>
CommandResult toCommandResult(std::expected<T, std::string> outcome) {
  if (!outcome) return std::unexpected(std::move(outcome.error()));
  if constexpr (std::is_void_v<T>) {
    return Json(nullptr);
  } else if constexpr (OptionalValue<T>) {
    return *outcome ? Json(std::move(**outcome)) : Json(nullptr);
  } else {
    return Json(std::move(*outcome));
  }
}

/** As above, with the value turned into JSON by `toJson`. */
template <class T, class ToJson>
CommandResult toCommandResult(std::expected<T, std::string> outcome, ToJson toJson) {
  if (!outcome) return std::unexpected(std::move(outcome.error()));
  return toJson(*outcome);
}

/** The work of one call, with its arguments already decoded. */
using Job = std::function<CommandResult()>;

/** Pushes values into a page channel; safe to call from any thread. */
using ChannelSink = std::function<void(std::uint64_t channelId, Json value)>;

/** What commands may use besides their arguments. */
struct CommandContext {
  ChannelSink pushToChannel;
  /** The scale commands' managed state; shared, so a command still on the worker pool keeps it alive. */
  std::shared_ptr<scale::ScaleStreamState> scaleStreams;
  /** How long the print commands wait for the print server and for Ghostscript. */
  devices::PrintTimeouts printTimeouts{};
  /** Requested when the program ends; set by the dispatcher from its worker jobs. */
  std::stop_token stop{};
};

enum class Mode { Sync, Async };

struct Command {
  std::string_view name;
  Mode mode;
  /** Decodes the arguments; fails with the argument error, or returns the job to run. */
  std::function<std::expected<Job, std::string>(const Args&, CommandContext&)> prepare;
};

using Reply = std::function<void(CommandResult)>;

class Dispatcher {
 public:
  /** Asynchronous commands run as `workers` jobs and see their stop token. */
  Dispatcher(std::span<const Command> table, CommandContext context, WorkerJobs& workers)
      : table_(table), context_(std::move(context)), workers_(workers) {
    context_.stop = workers.stopToken();
  }

  /**
   * Answers exactly once through `reply`: at once for unknown names, argument
   * errors and synchronous commands; from the main context after an
   * asynchronous command finished.
   */
  void dispatch(std::string_view name, const Json& args, Reply reply);

 private:
  std::span<const Command> table_;
  CommandContext context_;
  WorkerJobs& workers_;
};

/** Shorthand for a command without arguments. */
template <class Fn>
Command commandWithoutArgs(std::string_view name, Mode mode, Fn fn) {
  return Command{name, mode, [fn](const Args&, CommandContext&) -> std::expected<Job, std::string> { return Job(fn); }};
}

}  // namespace quarlon::bridge
