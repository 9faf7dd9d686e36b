#pragma once
// The host-wide scale stream state: at most one stream runs, each with its own
// reader thread; stream ids count up from 1 and are never reused.
#include <atomic>
#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "scale_stream.h"

namespace quarlon::scale {

class ScaleStreamState {
 public:
  ScaleStreamState() = default;
  ScaleStreamState(const ScaleStreamState&) = delete;
  ScaleStreamState& operator=(const ScaleStreamState&) = delete;
  ~ScaleStreamState() { shutdown(); }

  /**
   * Ends the running stream (its port is closed before the new stream opens it)
   * and starts a new one; returns the new stream's id. Blocks while the old
   * reader finishes, so callers run it off the window's thread.
   */
  std::expected<std::uint64_t, std::string> start(StreamSettings settings, FrameSink onFrame);

  /** Ends the running stream, but only the one with `streamId` when given; returns after its reader ended. */
  void stop(std::optional<std::uint64_t> streamId);

  /** Ends the running stream and refuses new ones: the process is ending. */
  void shutdown();

 private:
  struct RunningStream {
    std::uint64_t id = 0;
    std::shared_ptr<std::atomic<bool>> stop;
    std::thread reader;
  };

  /** Sets the stream's stop flag and waits for its reader; never called under the lock. */
  static void end(std::optional<RunningStream> stream);

  std::atomic<std::uint64_t> lastStreamId_{0};
  std::mutex startMutex_;  // held for a whole start, taken before mutex_
  std::mutex mutex_;       // guards running_ and closed_
  std::optional<RunningStream> running_;
  bool closed_ = false;
};

}  // namespace quarlon::scale
