#pragma once
// Downloads one file into memory with libcurl, reporting progress as it goes.
#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <variant>

namespace quarlon::update {

struct DownloadStarted {
  std::uint64_t contentLength = 0;  // 0 when the server did not say
};
struct DownloadProgress {
  std::uint64_t chunkLength = 0;
};
struct DownloadFinished {};
using DownloadEvent = std::variant<DownloadStarted, DownloadProgress, DownloadFinished>;
using DownloadEvents = std::function<void(const DownloadEvent&)>;

struct DownloadOptions {
  /** PEM file of the trusted certificate authorities; empty: the system's. */
  std::string caFile{};
  /** Only tests of the download itself turn this off, to reach a plain loopback peer. */
  bool httpsOnly = true;
  std::uint64_t maxBytes = 512ull << 20;
};

/**
 * The whole body; fails on transport errors, an HTTP error status, a body shorter than
 * announced, or one larger than `maxBytes`. "Finished" is reported only on success.
 */
std::expected<std::string, std::string> download(const std::string& url, const DownloadOptions& options,
                                                 const DownloadEvents& onEvent = {});

}  // namespace quarlon::update
