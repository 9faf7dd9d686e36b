#include "package_download.h"

#include <curl/curl.h>

#include <memory>

namespace quarlon::update {

namespace {

struct Receiver {
  CURL* curl;
  const DownloadEvents& onEvent;
  std::uint64_t maxBytes;
  std::string body{};
  bool started = false;
  bool tooLarge = false;

  void emit(const DownloadEvent& event) const {
    if (onEvent) onEvent(event);
  }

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
    if (receiver->body.size() + length > receiver->maxBytes) {
      receiver->tooLarge = true;
      return CURL_WRITEFUNC_ERROR;
    }
    receiver->body.append(data, length);
    receiver->emit(DownloadProgress{length});
    return length;
  }
};

}  // namespace

std::expected<std::string, std::string> download(const std::string& url, const DownloadOptions& options,
                                                 const DownloadEvents& onEvent) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) return std::unexpected("Download konnte nicht gestartet werden");
  Receiver receiver{curl.get(), onEvent, options.maxBytes};
  const char* protocols = options.httpsOnly ? "https" : "http,https";
  char error[CURL_ERROR_SIZE] = "";
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, protocols);
  curl_easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl.get(), CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, 20L);
  // A stalled download fails instead of hanging the install dialog forever.
  curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_TIME, 60L);
  curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, error);
  if (!options.caFile.empty()) curl_easy_setopt(curl.get(), CURLOPT_CAINFO, options.caFile.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &Receiver::write);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &receiver);
  const CURLcode code = curl_easy_perform(curl.get());
  if (receiver.tooLarge) return std::unexpected("Download ist zu groß");
  if (code != CURLE_OK) {
    return std::unexpected(std::string("Download fehlgeschlagen: ") + (*error ? error : curl_easy_strerror(code)));
  }
  receiver.start();
  receiver.emit(DownloadFinished{});
  return std::move(receiver.body);
}

}  // namespace quarlon::update
