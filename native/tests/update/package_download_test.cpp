// The download against a loopback peer: progress events, short bodies, errors, https only.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <future>
#include <thread>
#include <vector>

#include "host/loopback_server.h"
#include "package_download.h"
#include "update/update_fixtures.h"

namespace quarlon::update {
namespace {

using test::LoopbackServer;

/** Serves one connection: reads the request, writes `head` and the body in pieces, closes. */
std::thread serveOnce(LoopbackServer& server, std::string response) {
  return std::thread([&server, response = std::move(response)] {
    auto connection = server.accept();
    if (!connection || !connection->readRequest()) return;
    for (std::size_t at = 0; at < response.size(); at += 7000) {
      if (!connection->write(std::string_view(response).substr(at, 7000))) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    connection->close();
  });
}

struct Recorded {
  std::vector<DownloadEvent> events;
  DownloadEvents sink() {
    return [this](const DownloadEvent& event) { events.push_back(event); };
  }
};

const DownloadOptions LOOPBACK{.httpsOnly = false};

/** Downloads into a new file, as the updater does, and returns what the file holds. */
std::expected<std::string, std::string> fetch(const std::string& url, const DownloadOptions& options,
                                              const DownloadEvents& onEvent = {}) {
  char path[] = "/tmp/quarlon-download-XXXXXX";
  const int descriptor = mkstemp(path);
  if (descriptor < 0) return std::unexpected("mkstemp");
  auto done = downloadToFile(url, descriptor, options, onEvent);
  close(descriptor);
  std::string bytes = test::readFile(path);
  unlink(path);
  if (!done) return std::unexpected(done.error());
  return bytes;
}

TEST(PackageDownload, ProgressEventsAddUpToThePackageSize) {
  LoopbackServer server;
  const std::string package(300'000, 'p');
  auto peer = serveOnce(server, test::httpResponse(200, "OK", {}, package));
  Recorded recorded;
  const auto body = fetch(server.url("/p"), LOOPBACK, recorded.sink());
  peer.join();
  ASSERT_TRUE(body) << body.error();
  EXPECT_EQ(*body, package);
  ASSERT_GE(recorded.events.size(), 3u);
  EXPECT_EQ(std::get<DownloadStarted>(recorded.events.front()).contentLength, package.size());
  EXPECT_TRUE(std::holds_alternative<DownloadFinished>(recorded.events.back()));
  std::uint64_t sum = 0;
  for (std::size_t i = 1; i + 1 < recorded.events.size(); ++i)
    sum += std::get<DownloadProgress>(recorded.events[i]).chunkLength;
  EXPECT_EQ(sum, package.size());
}

TEST(PackageDownload, WithoutALengthStartedCarriesZero) {
  LoopbackServer server;
  auto peer = serveOnce(server, test::chunkedHead(200, "OK", {}) + test::httpChunk("abc") + test::httpChunk(""));
  Recorded recorded;
  const auto body = fetch(server.url("/p"), LOOPBACK, recorded.sink());
  peer.join();
  ASSERT_TRUE(body) << body.error();
  EXPECT_EQ(std::get<DownloadStarted>(recorded.events.front()).contentLength, 0u);
}

TEST(PackageDownload, FailsWithoutFinishedForShortBodiesErrorsAndOversizedPackages) {
  const struct {
    const char* name;
    std::string response;
    std::uint64_t maxBytes;
  } cases[] = {
      {"connection closed early",
       "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\n" + std::string(5000, 'x'), 1 << 20},
      {"not found", test::httpResponse(404, "Not Found", {}, "missing"), 1 << 20},
      {"larger than allowed", test::httpResponse(200, "OK", {}, std::string(50'000, 'x')), 10'000},
  };
  for (const auto& c : cases) {
    LoopbackServer server;
    auto peer = serveOnce(server, c.response);
    Recorded recorded;
    DownloadOptions options = LOOPBACK;
    options.maxBytes = c.maxBytes;
    const auto body = fetch(server.url("/p"), options, recorded.sink());
    peer.join();
    EXPECT_FALSE(body) << c.name;
    for (const auto& event : recorded.events) EXPECT_FALSE(std::holds_alternative<DownloadFinished>(event)) << c.name;
  }
}

// A peer that sends a byte now and then never trips the stall guard: the overall limit ends it.
TEST(PackageDownload, ATrickleEndsAtTheOverallTimeLimit) {
  LoopbackServer server;
  std::thread peer([&server] {
    auto connection = server.accept();
    if (!connection || !connection->readRequest()) return;
    if (!connection->write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n")) return;
    for (int i = 0; i < 600 && connection->write("x"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  });
  DownloadOptions options = LOOPBACK;
  options.timeLimit = std::chrono::seconds(1);
  const auto body = fetch(server.url("/p"), options);
  peer.join();
  ASSERT_FALSE(body);
  EXPECT_EQ(body.error(), "Download fehlgeschlagen: Zeitüberschreitung nach 1 s");
}

TEST(PackageDownload, TheProgramsEndStopsARunningDownload) {
  LoopbackServer server;
  std::stop_source programEnd;
  std::thread peer([&] {
    auto connection = server.accept();
    if (!connection || !connection->readRequest()) return;
    if (!connection->write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\nxyz")) return;
    programEnd.request_stop();
    for (int i = 0; i < 600 && connection->write("x"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  });
  DownloadOptions options = LOOPBACK;
  options.stop = programEnd.get_token();
  const auto body = fetch(server.url("/p"), options);
  peer.join();
  ASSERT_FALSE(body);
  EXPECT_EQ(body.error(), "Download abgebrochen: das Programm wird beendet");
}

TEST(PackageDownload, RefusesPlainHttpUnlessATestAllowsIt) {
  LoopbackServer server;
  const auto body = downloadText(server.url("/p"), DownloadOptions{});
  ASSERT_FALSE(body);
  EXPECT_FALSE(server.hasWaitingClient());
}

}  // namespace
}  // namespace quarlon::update
