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
  // One start at a time: the old reader has closed the port before the new one opens
  // it, and two quick starts end with the later stream running.
  std::scoped_lock starting(startMutex_);
  stop(std::nullopt);

  std::scoped_lock lock(mutex_);
  if (closed_) return std::unexpected("Die Waage ist nicht mehr verfügbar");
  const std::uint64_t id = ++lastStreamId_;
  auto stopFlag = std::make_shared<std::atomic<bool>>(false);
  try {
    std::thread reader([settings = std::move(settings), onFrame = std::move(onFrame), stopFlag] {
      runStream(settings, *stopFlag, onFrame);
    });
    running_ = RunningStream{id, std::move(stopFlag), std::move(reader)};
  } catch (const std::system_error&) {
    return std::unexpected("Der Lesethread der Waage konnte nicht gestartet werden");
  }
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
