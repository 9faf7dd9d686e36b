#pragma once
// Downloads with libcurl, reporting progress as it goes: small documents into memory,
// packages straight into a file.
#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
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
  /** The whole transfer, from connecting to the last byte. */
  std::chrono::milliseconds timeLimit = std::chrono::minutes(15);
  /** Ends a running transfer early (the program is ending). */
  std::stop_token stop{};
};

/** Receives the body piece by piece; false ends the download as failed. */
using BodySink = std::function<bool(std::string_view)>;

/**
 * Streams the body into `sink`; fails on transport errors, an HTTP error status, a body
 * shorter than announced, one larger than `maxBytes`, the time limit or a stop. "Finished"
 * is reported only on success.
 */
std::expected<void, std::string> download(const std::string& url, const DownloadOptions& options, const BodySink& sink,
                                          const DownloadEvents& onEvent = {});

/** As above, collecting the body in memory (for small documents). */
std::expected<std::string, std::string> downloadText(const std::string& url, const DownloadOptions& options);

/** As above, appending the body to the open file `descriptor`. */
std::expected<void, std::string> downloadToFile(const std::string& url, int descriptor, const DownloadOptions& options,
                                                const DownloadEvents& onEvent = {});

}  // namespace quarlon::update
