/*
 * Fetches a URL with one libcurl easy transfer and hands the body to a sink in chunks. Receiver
 * holds the callback state: it sends DownloadStarted once, enforces maxBytes before each chunk
 * reaches the sink, reports each chunk's size and ends the transfer when a stop is requested.
 * After the transfer, flags set by the callbacks decide the message before libcurl's own result
 * code is consulted. downloadText collects the body into a string, and downloadToFile writes it to
 * a descriptor and reports the system's write error.
 */
#include "package_download.h"

#include <curl/curl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace quarlon::update {

namespace {

// Holds references into download's arguments and is used only during that call.
struct Receiver {
  CURL* curl;
  const BodySink& sink;
  const DownloadEvents& onEvent;
  const DownloadOptions& options;
  std::uint64_t received = 0;
  bool started = false;
  bool tooLarge = false;
  bool sinkFailed = false;

  void emit(const DownloadEvent& event) const {
    if (onEvent) onEvent(event);
  }

  // Runs on the first chunk and again after success, so DownloadStarted is sent exactly once, even
  // for an empty body; an unknown length (-1) or 0 is reported as 0.
  void start() {
    if (started) return;
    started = true;
    curl_off_t length = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    emit(DownloadStarted{length > 0 ? static_cast<std::uint64_t>(length) : 0});
  }

  static std::size_t write(char* data, std::size_t size, std::size_t count, void* self) {
    auto* receiver = static_cast<Receiver*>(self);
    const std::size_t length = size * count;
    receiver->start();
    // Checked before the sink sees the chunk: with maxBytes 100 and 90 bytes received, a 16-byte
    // chunk gives 106 and is refused whole.
    if (receiver->received + length > receiver->options.maxBytes) {
      receiver->tooLarge = true;
      // Returning this makes libcurl fail the transfer; the flag records the actual reason for
      // download's message.
      return CURL_WRITEFUNC_ERROR;
    }
    if (!receiver->sink(std::string_view(data, length))) {
      receiver->sinkFailed = true;
      return CURL_WRITEFUNC_ERROR;
    }
    receiver->received += length;
    // Progress carries this chunk's size, not the running total.
    receiver->emit(DownloadProgress{length});
    return length;
  }

  /** Called by libcurl about once a second and on every chunk: a stop ends the transfer. */
  static int progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero return aborts the transfer with CURLE_ABORTED_BY_CALLBACK.
    return static_cast<Receiver*>(self)->options.stop.stop_requested() ? 1 : 0;
  }
};

// Rounds up to whole seconds: 1500 ms gives "2", 1 ms gives "1".
std::string seconds(std::chrono::milliseconds duration) { return std::to_string((duration.count() + 999) / 1000); }

}  // namespace

std::expected<void, std::string> download(const std::string& url, const DownloadOptions& options, const BodySink& sink,
                                          const DownloadEvents& onEvent) {
  // The handle is released on every return path.
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) return std::unexpected("Download konnte nicht gestartet werden");
  Receiver receiver{curl.get(), sink, onEvent, options};
  // Redirects are limited to the same protocols, so httpsOnly also holds after a redirect.
  const char* protocols = options.httpsOnly ? "https" : "http,https";
  char error[CURL_ERROR_SIZE] = "";
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, protocols);
  curl_easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_MAXREDIRS, 5L);
  // HTTP status 400 or above fails the transfer instead of passing an error page to the sink.
  curl_easy_setopt(curl.get(), CURLOPT_FAILONERROR, 1L);
  // libcurl then uses no signals for its timeouts, which matters when this runs off the main
  // thread.
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, 20L);
  // In libcurl a limit of 0 means no overall time limit.
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeLimit.count()));
  // A stalled download fails early instead of waiting for the overall limit.
  curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
  // Less than 1 byte per second sustained for 60 seconds aborts the transfer.
  curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_TIME, 60L);
  // libcurl writes a detailed message here on failure; it starts empty, so curl_easy_strerror is
  // used when none was written.
  curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, error);
  if (!options.caFile.empty()) curl_easy_setopt(curl.get(), CURLOPT_CAINFO, options.caFile.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &Receiver::write);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &receiver);
  curl_easy_setopt(curl.get(), CURLOPT_XFERINFOFUNCTION, &Receiver::progress);
  curl_easy_setopt(curl.get(), CURLOPT_XFERINFODATA, &receiver);
  // Without this libcurl never calls the progress callback, and a stop request would go unnoticed.
  curl_easy_setopt(curl.get(), CURLOPT_NOPROGRESS, 0L);
  const CURLcode code = curl_easy_perform(curl.get());
  // The callback flags are checked first because their error return reaches this point only as a
  // generic write error code.
  if (receiver.tooLarge) return std::unexpected("Download ist zu groß");
  if (receiver.sinkFailed) return std::unexpected("Download konnte nicht gespeichert werden");
  if (code == CURLE_ABORTED_BY_CALLBACK) return std::unexpected("Download abgebrochen: das Programm wird beendet");
  if (code == CURLE_OPERATION_TIMEDOUT) {
    return std::unexpected("Download fehlgeschlagen: Zeitüberschreitung nach " + seconds(options.timeLimit) + " s");
  }
  if (code != CURLE_OK) {
    return std::unexpected(std::string("Download fehlgeschlagen: ") + (*error ? error : curl_easy_strerror(code)));
  }
  receiver.start();
  receiver.emit(DownloadFinished{});
  return {};
}

std::expected<std::string, std::string> downloadText(const std::string& url, const DownloadOptions& options) {
  std::string body;
  // This sink never fails, so the whole body is held in memory, bounded only by maxBytes.
  auto done = download(url, options, [&](std::string_view chunk) {
    body.append(chunk);
    return true;
  });
  if (!done) return std::unexpected(done.error());
  return body;
}

std::expected<void, std::string> downloadToFile(const std::string& url, int descriptor, const DownloadOptions& options,
                                                const DownloadEvents& onEvent) {
  int writeError = 0;
  // Loops over partial writes and retries after EINTR; a write of zero bytes is recorded as
  // ENOSPC.
  const auto writeAll = [descriptor, &writeError](std::string_view chunk) {
    while (!chunk.empty()) {
      const ssize_t written = ::write(descriptor, chunk.data(), chunk.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        writeError = written < 0 ? errno : ENOSPC;
        return false;
      }
      chunk.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
  };
  auto done = download(url, options, writeAll, onEvent);
  // Only sink failures get the system's reason; any other failure is passed on unchanged.
  if (!done && writeError != 0) {
    return std::unexpected(std::string("Download konnte nicht gespeichert werden: ") + std::strerror(writeError));
  }
  return done;
}

}  // namespace quarlon::update
