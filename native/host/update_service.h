#pragma once
// The page's side of the updater and the process restart: `kind: "updater"` messages of
// the injected object. Checks and installs run as worker jobs; answers and progress
// values reach the page on the main thread.
#include <expected>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>

#include "dispatcher.h"
#include "updater.h"
#include "worker_jobs.h"

namespace quarlon {

/**
 * The updater as the build settings describe it; its downloads end early once `stop` is
 * requested. Fails for an endpoint that is not https or an unreadable key.
 */
std::expected<std::shared_ptr<update::Updater>, std::string> updaterFromBuildSettings(std::stop_token stop);

class UpdateService {
 public:
  using Answer = std::function<void(bridge::CommandResult)>;

  /** `pushToChannel` may be called from any thread; `requestRestart` runs on the main thread. */
  UpdateService(std::shared_ptr<update::Updater> updater, WorkerJobs& workers, bridge::ChannelSink pushToChannel,
                std::function<void()> requestRestart)
      : updater_(std::move(updater)),
        workers_(workers),
        push_(std::move(pushToChannel)),
        requestRestart_(std::move(requestRestart)) {}

  /** ops: "check" -> offer or null; "downloadAndInstall" {rid, channel} -> null; "restart" -> null. Main thread. */
  void handle(const bridge::Json& message, Answer answer);

 private:
  std::shared_ptr<update::Updater> updater_;
  WorkerJobs& workers_;
  bridge::ChannelSink push_;
  std::function<void()> requestRestart_;
};

}  // namespace quarlon
