#include "scale_stream_state.h"

#include <system_error>
#include <utility>

namespace quarlon::scale {

void ScaleStreamState::end(std::optional<RunningStream> stream) {
  if (!stream) return;
  *stream->stop = true;
  if (stream->reader.joinable()) stream->reader.join();
}

std::expected<std::uint64_t, std::string> ScaleStreamState::start(StreamSettings settings, FrameSink onFrame) {
  stop(std::nullopt);  // the old reader closes the port before the new one opens it

  std::optional<RunningStream> displaced;
  std::uint64_t id = 0;
  {
    std::scoped_lock lock(mutex_);
    if (closed_) return std::unexpected("Die Waage ist nicht mehr verfügbar");
    id = ++lastStreamId_;
    auto stopFlag = std::make_shared<std::atomic<bool>>(false);
    std::thread reader;
    try {
      reader = std::thread([settings = std::move(settings), onFrame = std::move(onFrame), stopFlag] {
        runStream(settings, *stopFlag, onFrame);
      });
    } catch (const std::system_error&) {
      return std::unexpected("Der Lesethread der Waage konnte nicht gestartet werden");
    }
    // Another start may have registered its stream meanwhile: the newest one wins.
    displaced = std::exchange(running_, RunningStream{id, std::move(stopFlag), std::move(reader)});
  }
  end(std::move(displaced));
  return id;
}

void ScaleStreamState::stop(std::optional<std::uint64_t> streamId) {
  std::optional<RunningStream> stopping;
  {
    std::scoped_lock lock(mutex_);
    // A late stop for an older stream must not end a newer one.
    if (!running_ || (streamId && *streamId != running_->id)) return;
    stopping = std::exchange(running_, std::nullopt);
  }
  end(std::move(stopping));
}

void ScaleStreamState::shutdown() {
  std::optional<RunningStream> stopping;
  {
    std::scoped_lock lock(mutex_);
    closed_ = true;
    stopping = std::exchange(running_, std::nullopt);
  }
  end(std::move(stopping));
}

}  // namespace quarlon::scale
