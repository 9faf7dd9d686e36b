/*
 * Runs jobs on a GLib thread pool with no thread limit and finishes them on the main thread;
 * running_, guarded by mutex_, counts each job from run() until its worker has queued the
 * main-thread step, and stopAndWait() waits on idle_ for that count to reach zero.
 */
#include "worker_jobs.h"

#include "main_thread.h"
#include "thread_handoff.h"

namespace quarlon {

struct WorkerJobs::Job {
  Work work;
  Done done;
  Result result;
};

WorkerJobs::WorkerJobs() : pool_(g_thread_pool_new(&WorkerJobs::runOnWorker, this, -1, FALSE, nullptr)) {}

WorkerJobs::~WorkerJobs() {
  stopAndWait();
  g_thread_pool_free(pool_, FALSE, TRUE);
}

void WorkerJobs::run(Work work, Done done) {
  {
    std::lock_guard lock(mutex_);
    ++running_;
  }
  auto* job = new Job{std::move(work), std::move(done), Result()};
  handOver(job);
  g_thread_pool_push(pool_, job, nullptr);
}

void WorkerJobs::runOnWorker(gpointer data, gpointer self) {
  auto* owner = static_cast<WorkerJobs*>(self);
  auto* job = static_cast<Job*>(data);
  takeOver(job);
  job->result = job->work();
  // The job, with whatever its closures hold, is handed over whole and ends on the main thread.
  runOnMainThread([job, stop = owner->stopToken()] {
    if (!stop.stop_requested()) job->done(std::move(job->result));
    delete job;
  });
  std::lock_guard lock(owner->mutex_);
  if (--owner->running_ == 0) owner->idle_.notify_all();
}

void WorkerJobs::stopAndWait() {
  stop_.request_stop();
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return running_ == 0; });
}

}  // namespace quarlon
