#pragma once
// A loopback HTTP peer for transport tests, driven step by step from the test thread:
// accept a connection, read the request, then write whatever bytes the test wants,
// whenever it wants (fixed answers, chunked streams with pauses, or nothing at all).
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quarlon::test {

using namespace std::chrono_literals;
using Headers = std::vector<std::pair<std::string, std::string>>;

/** A socket descriptor that closes itself. */
class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  ~UniqueFd();
  int get() const { return fd_; }
  void reset();

 private:
  int fd_;
};

struct ReceivedRequest {
  std::string method;
  std::string target;
  Headers headers;
  std::string body;

  /** Values of every header with this name (case-insensitive), in order. */
  std::vector<std::string> values(std::string_view name) const;
};

/** One accepted client connection. */
class LoopbackConnection {
 public:
  explicit LoopbackConnection(UniqueFd fd) : fd_(std::move(fd)) {}

  /** Reads one request (head and Content-Length body); none on time-out or close. */
  std::optional<ReceivedRequest> readRequest(std::chrono::milliseconds timeout = 5s);
  /** Writes all bytes; false once the client has gone. */
  bool write(std::string_view bytes);
  /** True when the client closes the connection within the time-out. */
  bool waitForClientClose(std::chrono::milliseconds timeout = 5s);
  void close() { fd_.reset(); }

 private:
  UniqueFd fd_;
  std::string received_;
};

/** Listens on 127.0.0.1 on a free port. */
class LoopbackServer {
 public:
  /** `backlog` 0 with `fillBacklog` leaves no room in the accept queue, so further clients hang while connecting. */
  explicit LoopbackServer(int backlog = 16, bool fillBacklog = false);

  std::uint16_t port() const { return port_; }
  /** "http://127.0.0.1:{port}{path}" */
  std::string url(std::string_view path) const;
  /** The next client connection; none when no client came within the time-out. */
  std::unique_ptr<LoopbackConnection> accept(std::chrono::milliseconds timeout = 5s);
  /** Whether a client has connected that was not accepted yet. */
  bool hasWaitingClient() const;

 private:
  UniqueFd listener_;
  UniqueFd backlogFiller_;
  std::uint16_t port_ = 0;
};

/** A complete response with Content-Length; the connection is not reused. */
std::string httpResponse(int status, std::string_view reason, const Headers& headers, std::string_view body);
/** The head of a chunked response; send chunks with `httpChunk`. */
std::string chunkedHead(int status, std::string_view reason, const Headers& headers);
/** One chunk of a chunked body; an empty one ends the body. */
std::string httpChunk(std::string_view data);

}  // namespace quarlon::test
