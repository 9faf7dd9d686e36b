#pragma once
// The page's HTTP transport: libcurl's multi interface on one transport thread.
// Requests go open -> send -> readChunk* ; either side may be cancelled at any time.
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quarlon::http {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

/**
 * One request as the page's `http.open` passes it: `method`, `url`, `headers` (pairs),
 * `bodyBase64` (null: no body), and the bounds `timeoutMs` (whole exchange, from sending
 * until the last body byte; 0 = none, for the event stream) and `maxBytes` (largest body
 * accepted; 0 = no limit). A time-out fails with an error starting "Zeitüberschreitung",
 * an oversized body with one starting "Antwort zu groß".
 */
struct Request {
  std::string method;
  std::string url;
  HeaderList headers;               // sent unchanged, Origin included
  std::optional<std::string> body;  // none: no request body
  std::uint64_t timeoutMs = 0;
  std::uint64_t maxBytes = 0;
};

/** Start of every time-out error, for callers that tell it apart from other failures. */
inline constexpr std::string_view TIMEOUT_ERROR_PREFIX = "Zeitüberschreitung";

struct ResponseHead {
  long status = 0;
  std::string statusText;
  std::string url;  // final URL after redirects
  HeaderList headers;
  std::uint64_t bodyId = 0;
};

struct Chunk {
  std::string data;
  bool final = false;
};

/** Callbacks run on the transport thread; callers hop to their own thread. */
using HeadCallback = std::function<void(std::expected<ResponseHead, std::string>)>;
using ChunkCallback = std::function<void(std::expected<Chunk, std::string>)>;

class Transport {
 public:
  Transport();
  ~Transport();
  Transport(const Transport&) = delete;
  Transport& operator=(const Transport&) = delete;

  /** Registers a request; refused before any connection when the URL is out of scope. */
  std::expected<std::uint64_t, std::string> open(Request request);
  /** Starts the request; `done` gets the status line and headers, or the failure. */
  void send(std::uint64_t requestId, HeadCallback done);
  /** Next piece of the body as it arrives; `final` marks the last one. */
  void readChunk(std::uint64_t bodyId, ChunkCallback done);
  void cancelRequest(std::uint64_t requestId);
  void cancelBody(std::uint64_t bodyId);
  /** Cancels every request and body, as when the page that opened them is gone. */
  void cancelAll();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quarlon::http
