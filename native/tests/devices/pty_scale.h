#pragma once
// Test doubles for the scale tests: a pseudo-terminal pair played as a serial
// scale, and a thread-safe recorder for what the host hands out.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace quarlon::scale::testing {

/**
 * A serial scale on a pseudo-terminal: the host opens `port()`, the test sends
 * the scale's bytes and reads what the host wrote. The port side is held open
 * in raw mode, so bytes sent before the host opens it wait there unaltered.
 */
class PtyScale {
 public:
  PtyScale();
  ~PtyScale();
  PtyScale(const PtyScale&) = delete;
  PtyScale& operator=(const PtyScale&) = delete;

  const std::string& port() const { return port_; }
  void send(std::string_view bytes);
  /** Sends `bytes` again every `interval` until unplugged, like a scale in continuous mode. */
  void sendContinuously(std::string bytes, std::chrono::milliseconds interval = std::chrono::milliseconds(20));
  /** Everything the host wrote to the scale so far. */
  std::string received();
  /** Pulls the cable: the port side sees a hang-up. */
  void unplug();

 private:
  int master_ = -1;
  int portSide_ = -1;
  std::string port_;
  std::jthread sender_;
};

/** A KERN DE line: sign, weight field, unit field (blank while unsettled), CR LF. */
std::string deLine(std::string_view weight, std::string_view unit, char sign = ' ');

/** Collects values from any thread; tests wait for a count. */
template <class T>
class Recorder {
 public:
  void add(T value) {
    {
      std::scoped_lock lock(mutex_);
      values_.push_back(std::move(value));
    }
    changed_.notify_all();
  }
  std::vector<T> values() {
    std::scoped_lock lock(mutex_);
    return values_;
  }
  std::size_t size() {
    std::scoped_lock lock(mutex_);
    return values_.size();
  }
  /** True once at least `count` values arrived; false after `timeout`. */
  bool waitFor(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return values_.size() >= count; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<T> values_;
};

}  // namespace quarlon::scale::testing
