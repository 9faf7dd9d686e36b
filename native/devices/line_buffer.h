#pragma once
// Cuts the bytes read from a serial port into lines ending in a line feed.
#include <cstddef>
#include <string>
#include <string_view>

namespace quarlon::scale {

/** Scale lines are short; this much without a line feed is noise (a wrong speed, say). */
inline constexpr std::size_t MAX_PENDING_LINE_BYTES = 1024;

class LineBuffer {
 public:
  /** Appends `bytes` and calls `onLine` with every completed line, its line feed included. */
  template <class OnLine>
  void append(std::string_view bytes, OnLine&& onLine) {
    pending_.append(bytes);
    std::size_t start = 0;
    for (std::size_t end; (end = pending_.find('\n', start)) != std::string::npos; start = end + 1) {
      onLine(std::string_view(pending_).substr(start, end + 1 - start));
    }
    pending_.erase(0, start);
    if (pending_.size() > MAX_PENDING_LINE_BYTES) pending_.clear();
  }

 private:
  std::string pending_;
};

}  // namespace quarlon::scale
