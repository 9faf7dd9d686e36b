#pragma once
// The page's side of the updater and the process restart: `kind: "updater"` messages of
// the injected object. Checks and installs run on a thread of their own; answers and
// progress values reach the page on the main thread.
#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "dispatcher.h"
#include "updater.h"

namespace quarlon {

/** The updater as the build settings describe it; fails for an endpoint that is not https or an unreadable key. */
std::expected<std::shared_ptr<update::Updater>, std::string> updaterFromBuildSettings();

class UpdateService {
 public:
  using Answer = std::function<void(bridge::CommandResult)>;

  /** `pushToChannel` may be called from any thread; `requestRestart` runs on the main thread. */
  UpdateService(std::shared_ptr<update::Updater> updater, bridge::ChannelSink pushToChannel,
                std::function<void()> requestRestart)
      : updater_(std::move(updater)), push_(std::move(pushToChannel)), requestRestart_(std::move(requestRestart)) {}

  /** ops: "check" -> offer or null; "downloadAndInstall" {rid, channel} -> null; "restart" -> null. Main thread. */
  void handle(const bridge::Json& message, Answer answer);

 private:
  std::shared_ptr<update::Updater> updater_;
  bridge::ChannelSink push_;
  std::function<void()> requestRestart_;
};

}  // namespace quarlon
