/*
 * Finds the command by exact name with a linear scan of the table, decodes its arguments, then
 * either runs the job at once or hands it with the reply to the worker pool.
 */
#include "dispatcher.h"

namespace quarlon::bridge {

void Dispatcher::dispatch(std::string_view name, const Json& args, Reply reply) {
  const Command* command = nullptr;
  for (const auto& candidate : table_) {
    if (candidate.name == name) {
      command = &candidate;
      break;
    }
  }
  if (command == nullptr) {
    reply(std::unexpected(unknownCommandError(name)));
    return;
  }
  auto job = command->prepare(Args(command->name, args), context_);
  if (!job) {
    reply(std::unexpected(std::move(job.error())));
    return;
  }
  // A synchronous job runs on the caller's thread and replies before dispatch returns.
  if (command->mode == Mode::Sync) {
    reply((*job)());
    return;
  }
  workers_.run(std::move(*job), std::move(reply));
}

}  // namespace quarlon::bridge
