#include "dispatcher.h"

#include <gio/gio.h>

#include <memory>

namespace quarlon::bridge {

namespace {

struct AsyncCall {
  Job job;
  Reply reply;
  CommandResult result;
};

void runOnWorker(GTask* task, gpointer, gpointer data, GCancellable*) {
  auto* call = static_cast<AsyncCall*>(data);
  call->result = call->job();
  g_task_return_boolean(task, TRUE);
}

void deliverOnMain(GObject*, GAsyncResult* result, gpointer) {
  auto* call = static_cast<AsyncCall*>(g_task_get_task_data(G_TASK(result)));
  call->reply(std::move(call->result));
}

void runAsync(Job job, Reply reply) {
  auto call = std::make_unique<AsyncCall>(AsyncCall{std::move(job), std::move(reply), Json()});
  // The task's callback runs on the thread-default main context of the caller.
  g_autoptr(GTask) task = g_task_new(nullptr, nullptr, deliverOnMain, nullptr);
  g_task_set_task_data(task, call.release(), [](gpointer data) { delete static_cast<AsyncCall*>(data); });
  g_task_run_in_thread(task, runOnWorker);
}

}  // namespace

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
  if (command->mode == Mode::Sync) {
    reply((*job)());
    return;
  }
  runAsync(std::move(*job), std::move(reply));
}

}  // namespace quarlon::bridge
