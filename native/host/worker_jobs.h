#pragma once
// Work that must not block the window: each job runs on a worker thread and its result
// is handed back on the main thread. The jobs end with their owner: it asks the running
// ones to stop (they watch the stop token) and waits until every one has returned.
#include <glib.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>

#include <expected>
#include <string>

#include "command_args.h"

namespace quarlon {

class WorkerJobs {
 public:
  using Result = std::expected<bridge::Json, std::string>;
  using Work = std::function<Result()>;
  using Done = std::function<void(Result)>;

  WorkerJobs();
  WorkerJobs(const WorkerJobs&) = delete;
  WorkerJobs& operator=(const WorkerJobs&) = delete;
  /** stopAndWait(). */
  ~WorkerJobs();

  /**
   * Runs `work` on a worker thread, then `done` with its result on the main thread. Both
   * are destroyed on the main thread only. After stopAndWait() the work still runs (it
   * sees the stop at once) but `done` is not called any more.
   */
  void run(Work work, Done done);

  /** Requested when the owner ends; long work watches it and returns early. */
  std::stop_token stopToken() const { return stop_.get_token(); }

  /** Asks every job to stop and waits until none is running. Main thread. */
  void stopAndWait();

 private:
  struct Job;
  static void runOnWorker(gpointer job, gpointer self);

  std::stop_source stop_;
  std::mutex mutex_;
  std::condition_variable idle_;
  std::size_t running_ = 0;  // guarded by mutex_
  GThreadPool* pool_ = nullptr;
};

}  // namespace quarlon
