#include "host/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace quarlon::test {
namespace {

using Clock = std::chrono::steady_clock;

// std::ranges::equal returns false for names of different length before comparing any bytes.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// Waits for `events` on fd until the deadline; false on time-out.
bool waitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    // The remaining time is recomputed on each pass, so an EINTR retry does not stretch the total
    // wait. A deadline already past becomes 0, which makes poll only check and not block.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd entry{fd, events, 0};
    const int ready = ::poll(&entry, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
    // Readiness also covers hang-up and error, so the caller's recv then sees end of stream or a
    // failure.
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}

// Port 0 makes bind pick a free port.
sockaddr_in loopbackAddress(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// For the request line "GET /a HTTP/1.1", method is "GET" and target is "/a". Header lines without
// a colon are skipped. Only leading spaces are stripped from a value, and repeated names are all
// kept in order.
std::optional<ReceivedRequest> parseHead(std::string_view head) {
  ReceivedRequest request;
  const auto lineEnd = head.find("\r\n");
  const std::string_view requestLine = head.substr(0, lineEnd);
  const auto firstSpace = requestLine.find(' ');
  const auto secondSpace = requestLine.find(' ', firstSpace + 1);
  if (firstSpace == std::string_view::npos || secondSpace == std::string_view::npos) return std::nullopt;
  request.method = requestLine.substr(0, firstSpace);
  request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
  for (auto pos = lineEnd + 2; pos < head.size();) {
    // If the last line has no CRLF, it runs to the end of the head.
    const auto end = std::min(head.find("\r\n", pos), head.size());
    const std::string_view line = head.substr(pos, end - pos);
    pos = end + 2;
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    request.headers.emplace_back(line.substr(0, colon), value);
  }
  return request;
}

// Ends after the headers, with no blank line. Each caller appends its framing header and the empty
// line.
std::string head(int status, std::string_view reason, const Headers& headers) {
  std::string text = "HTTP/1.1 " + std::to_string(status) + " " + std::string{reason} + "\r\n";
  for (const auto& [name, value] : headers) text += name + ": " + value + "\r\n";
  return text;
}

}  // namespace

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  // The self check keeps a self-move from closing the descriptor it is about to keep.
  if (this != &other) {
    reset();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

UniqueFd::~UniqueFd() { reset(); }

void UniqueFd::reset() {
  if (fd_ >= 0) ::close(fd_);
  // Setting -1 makes a second reset or the destructor a no-op, so a number reused by a later open
  // is never closed.
  fd_ = -1;
}

std::vector<std::string> ReceivedRequest::values(std::string_view name) const {
  std::vector<std::string> found;
  for (const auto& [key, value] : headers)
    if (equalsIgnoreCase(key, name)) found.push_back(value);
  return found;
}

// Example: "GET / HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc" has its blank line at 33, so
// headLength is 37 and the request completes once 40 bytes are buffered. Any bytes past that stay
// for the next call.
std::optional<ReceivedRequest> LoopbackConnection::readRequest(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  std::optional<ReceivedRequest> request;
  std::size_t bodyLength = 0;
  std::size_t headLength = 0;
  for (;;) {
    if (!request) {
      if (const auto end = received_.find("\r\n\r\n"); end != std::string::npos) {
        headLength = end + 4;
        // The slice keeps the CRLF that ends the last header line, so parseHead sees every line
        // terminated.
        request = parseHead(std::string_view{received_}.substr(0, end + 2));
        if (!request) return std::nullopt;
        const auto lengths = request->values("Content-Length");
        // Only the first Content-Length is used. A non-numeric value makes std::stoul throw.
        bodyLength = lengths.empty() ? 0 : std::stoul(lengths.front());
      }
    }
    // This is checked before waiting, so a request already in the buffer returns without another
    // recv.
    if (request && received_.size() >= headLength + bodyLength) {
      request->body = received_.substr(headLength, bodyLength);
      received_.erase(0, headLength + bodyLength);
      return request;
    }
    if (!waitFor(fd_.get(), POLLIN, deadline)) return std::nullopt;
    char buffer[65536];
    const ssize_t count = ::recv(fd_.get(), buffer, sizeof buffer, 0);
    // 0 means the client closed and negative means a recv error; either ends the read with no
    // request.
    if (count <= 0) return std::nullopt;
    received_.append(buffer, static_cast<std::size_t>(count));
  }
}

bool LoopbackConnection::write(std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a send to a closed client into an error instead of SIGPIPE. Partial sends
    // loop on the rest.
    const ssize_t count = ::send(fd_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

bool LoopbackConnection::waitForClientClose(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (!waitFor(fd_.get(), POLLIN, deadline)) return false;
    char buffer[4096];
    // Anything the client still sends is read and dropped; only end of stream or an error counts
    // as closed.
    const ssize_t count = ::recv(fd_.get(), buffer, sizeof buffer, 0);
    if (count <= 0) return true;  // orderly close or reset
  }
}

LoopbackServer::LoopbackServer(int backlog, bool fillBacklog)
    : listener_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  if (listener_.get() < 0) throw std::runtime_error("socket failed");
  sockaddr_in address = loopbackAddress(0);
  if (::bind(listener_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_.get(), backlog) != 0)
    throw std::runtime_error("cannot listen on 127.0.0.1");
  socklen_t length = sizeof address;
  ::getsockname(listener_.get(), reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  if (!fillBacklog) return;
  // This client connects to the listener and is never accepted, so it occupies a place in the
  // accept queue.
  backlogFiller_ = UniqueFd{::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  if (::connect(backlogFiller_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    throw std::runtime_error("cannot fill the accept queue");
}

std::string LoopbackServer::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string{path};
}

std::unique_ptr<LoopbackConnection> LoopbackServer::accept(std::chrono::milliseconds timeout) {
  // Waiting first keeps accept4 from blocking past the time-out.
  if (!waitFor(listener_.get(), POLLIN, Clock::now() + timeout)) return nullptr;
  UniqueFd client{::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC)};
  if (client.get() < 0) return nullptr;
  return std::make_unique<LoopbackConnection>(std::move(client));
}

// A deadline of now polls with time-out 0. A readable listener means a connection is queued.
bool LoopbackServer::hasWaitingClient() const { return waitFor(listener_.get(), POLLIN, Clock::now()); }

std::string httpResponse(int status, std::string_view reason, const Headers& headers, std::string_view body) {
  // For the body "hi" this adds "Content-Length: 2". Connection: close tells the client not to
  // reuse the socket.
  return head(status, reason, headers) + "Content-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + std::string{body};
}

std::string chunkedHead(int status, std::string_view reason, const Headers& headers) {
  return head(status, reason, headers) + "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
}

std::string httpChunk(std::string_view data) {
  char size[20];
  // The size is hex: 26 bytes give "1a\r\n", and empty data gives "0\r\n\r\n", which is the chunk
  // that ends the body. 20 bytes fit the 16 hex digits of a 64-bit size, the CRLF and the
  // terminator.
  std::snprintf(size, sizeof size, "%zx\r\n", data.size());
  return size + std::string{data} + "\r\n";
}

}  // namespace quarlon::test
