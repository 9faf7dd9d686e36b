/*
 * Tests the HTTP transport against a loopback server that each test drives by hand: accept the
 * connection, read the request, then write raw response bytes or close. open turns a request into
 * an id or refuses it. send answers once with a ResponseHead, whose bodyId is then read with one
 * readChunk call per chunk until a chunk is marked final. Answers come through callbacks that the
 * test thread waits for with Answers rather than a main loop. Cancelling, or destroying the
 * transport, ends pending work with an error.
 */
#include "http_transport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "host/loopback_server.h"

namespace quarlon::http {
namespace {

using namespace std::chrono_literals;
using test::chunkedHead;
using test::httpChunk;
using test::httpResponse;
using test::LoopbackServer;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

using HeadResult = std::expected<ResponseHead, std::string>;
using ChunkResult = std::expected<Chunk, std::string>;

// Collects the answers of one transport callback so the test thread can wait for them.
// Shared with the callback, so a late answer never outlives it.
template <class T>
class Answers {
 public:
  static std::shared_ptr<Answers> make() { return std::make_shared<Answers>(); }

  // The callback keeps its own shared_ptr to the collector, so an answer that arrives after the
  // test stopped waiting still has somewhere to go. Every answer is appended, so a second one can
  // be seen and counted.
  std::function<void(T)> callback(const std::shared_ptr<Answers>& self) {
    return [self](T value) {
      std::lock_guard lock(self->mutex_);
      self->values_.push_back(std::move(value));
      self->arrived_.notify_all();
    };
  }

  /** The next answer not taken yet; none when it does not come within the time-out. */
  std::optional<T> next(std::chrono::milliseconds timeout = 5s) {
    std::unique_lock lock(mutex_);
    // The predicate guards against spurious wake-ups and holds only while an answer is untaken.
    // Answers are kept and handed out in arrival order through taken_, so next(0ms) just checks
    // whether one is already there.
    if (!arrived_.wait_for(lock, timeout, [&] { return taken_ < values_.size(); })) return std::nullopt;
    return values_[taken_++];
  }

  std::size_t count() {
    std::lock_guard lock(mutex_);
    return values_.size();
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<T> values_;
  // Index of the next answer to hand out; values_ never shrinks, so count() still includes answers
  // already taken.
  std::size_t taken_ = 0;
};

class HttpTransportTest : public ::testing::Test {
 protected:
  // On refusal the failure is recorded and 0 returned, so the test continues with id 0.
  std::uint64_t open(Request request) {
    auto id = transport->open(std::move(request));
    EXPECT_TRUE(id) << id.error();
    return id.value_or(0);
  }

  // Each call gets its own collector, so the answers of different sends never mix.
  std::shared_ptr<Answers<HeadResult>> send(std::uint64_t requestId) {
    auto answers = Answers<HeadResult>::make();
    transport->send(requestId, answers->callback(answers));
    return answers;
  }

  std::shared_ptr<Answers<ChunkResult>> read(std::uint64_t bodyId) {
    auto answers = Answers<ChunkResult>::make();
    transport->readChunk(bodyId, answers->callback(answers));
    return answers;
  }

  // Waits for the head; fails the test when it is missing or an error.
  ResponseHead headOf(const std::shared_ptr<Answers<HeadResult>>& answers) {
    auto head = answers->next();
    if (!head)
      ADD_FAILURE() << "no head";
    else if (!*head)
      ADD_FAILURE() << "head failed: " << head->error();
    // An empty head on failure lets the caller's checks fail instead of dereferencing a missing
    // value.
    return head && *head ? **head : ResponseHead{};
  }

  // Reads until the final chunk; the body, or the first error.
  std::expected<std::string, std::string> readAll(std::uint64_t bodyId) {
    std::string body;
    // Each read waits for its answer, up to five seconds, before the next is issued. A missing
    // answer or an error ends the loop; a final chunk returns the body.
    for (;;) {
      auto chunk = read(bodyId)->next();
      if (!chunk) return std::unexpected("no chunk");
      if (!*chunk) return std::unexpected(chunk->error());
      body += (*chunk)->data;
      if ((*chunk)->final) return body;
    }
  }

  Request get(std::string_view path) { return {"GET", server.url(path), {}, std::nullopt}; }

  LoopbackServer server;
  // Optional so a test can reset() it and destroy the transport while work is pending; it is
  // declared after server, so it is destroyed before the server.
  std::optional<Transport> transport{std::in_place};
};

TEST_F(HttpTransportTest, DeliversStatusHeadersAndBody) {
  const std::string url = server.url("/api/wms/orders?limit=2");
  auto head = send(open({"GET", url, {}, std::nullopt}));
  auto connection = server.accept();
  ASSERT_TRUE(connection && connection->readRequest());
  connection->write(
      httpResponse(201, "Created", {{"X-Trace", "abc"}, {"Set-Cookie", "a=1"}, {"Set-Cookie", "b=2"}}, "hello world"));

  const ResponseHead response = headOf(head);
  EXPECT_EQ(response.status, 201);
  EXPECT_EQ(response.statusText, "Created");
  EXPECT_EQ(response.url, url);
  // Headers keep their received order, and the repeated Set-Cookie stays two pairs; url is the one
  // requested.
  EXPECT_THAT(response.headers,
              ElementsAre(Pair("X-Trace", "abc"), Pair("Set-Cookie", "a=1"), Pair("Set-Cookie", "b=2"),
                          Pair("Content-Length", "11"), Pair("Connection", "close")));
  EXPECT_EQ(readAll(response.bodyId), "hello world");
  // One send gives one head; a second answer would make this 2.
  EXPECT_EQ(head->count(), 1u);
}

TEST_F(HttpTransportTest, SendsHeadersAndBinaryBodyUnchanged) {
  std::string body(100'000, '\0');
  // i * 7 wraps through every byte value, NUL included, so the 100000 bytes arrive intact only if
  // they are sent as bytes.
  for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 7);
  const HeaderList headers = {{"Origin", "tauri://localhost"},
                              {"Content-Type", "application/octet-stream"},
                              {"Authorization", "Bearer abc"},
                              {"X-Empty", ""}};
  auto head = send(open({"POST", server.url("/api/upload?x=1"), headers, body}));
  auto connection = server.accept();
  ASSERT_TRUE(connection);
  const auto received = connection->readRequest();
  ASSERT_TRUE(received);
  connection->write(httpResponse(200, "OK", {}, ""));

  EXPECT_EQ(received->method, "POST");
  EXPECT_EQ(received->target, "/api/upload?x=1");
  EXPECT_THAT(received->values("Origin"), ElementsAre("tauri://localhost"));
  EXPECT_THAT(received->values("Content-Type"), ElementsAre("application/octet-stream"));
  EXPECT_THAT(received->values("Authorization"), ElementsAre("Bearer abc"));
  EXPECT_THAT(received->values("X-Empty"), ElementsAre(""));
  // No Expect header is added, so the body goes out without waiting for a 100 Continue.
  EXPECT_THAT(received->values("Expect"), IsEmpty());
  EXPECT_EQ(received->body, body);
  EXPECT_EQ(headOf(head).status, 200);
}

// One method case; an empty contentLength means the server must see no Content-Length header at
// all.
struct MethodCase {
  const char* method;
  std::optional<std::string> body;
  std::vector<std::string> contentLength;  // what the server sees
};

// Lets googletest print a case readably when it fails.
std::ostream& operator<<(std::ostream& out, const MethodCase& c) {
  return out << c.method << (c.body ? " with body" : " without body");
}

class HttpTransportMethodTest : public HttpTransportTest, public ::testing::WithParamInterface<MethodCase> {};

TEST_P(HttpTransportMethodTest, SendsMethodAndBodyWithoutAddedContentType) {
  const MethodCase& c = GetParam();
  auto head = send(open({c.method, server.url("/api/x"), {{"Origin", "tauri://localhost"}}, c.body}));
  auto connection = server.accept();
  ASSERT_TRUE(connection);
  const auto received = connection->readRequest();
  ASSERT_TRUE(received);
  connection->write(httpResponse(200, "OK", {}, ""));

  EXPECT_EQ(received->method, c.method);
  EXPECT_EQ(received->body, c.body.value_or(""));
  EXPECT_EQ(received->values("Content-Length"), c.contentLength);
  EXPECT_THAT(received->values("Content-Type"), IsEmpty());
  EXPECT_THAT(received->values("Expect"), IsEmpty());
  EXPECT_EQ(headOf(head).status, 200);
}

// Without a body, GET and DELETE send no Content-Length, while POST and PATCH send 0. With a body
// the value is its byte count, 7 for {"a":1} and 5 for [1,2].
INSTANTIATE_TEST_SUITE_P(
    Methods, HttpTransportMethodTest,
    ::testing::Values(MethodCase{"GET", std::nullopt, {}}, MethodCase{"GET", std::string{"x"}, {"1"}},
                      MethodCase{"DELETE", std::nullopt, {}}, MethodCase{"POST", std::string{"{\"a\":1}"}, {"7"}},
                      MethodCase{"POST", std::nullopt, {"0"}}, MethodCase{"PUT", std::string{"x"}, {"1"}},
                      MethodCase{"PATCH", std::nullopt, {"0"}}, MethodCase{"DELETE", std::string{"[1,2]"}, {"5"}}));

TEST_F(HttpTransportTest, StreamsChunksAsTheyArrive) {
  auto head = send(open(get("/api/wms/events")));
  auto connection = server.accept();
  ASSERT_TRUE(connection && connection->readRequest());
  // Only the head and the first chunk are written, so the first read has data while the body is
  // still open.
  connection->write(chunkedHead(200, "OK", {{"Content-Type", "text/event-stream"}}) + httpChunk("data: 1\n\n"));
  const std::uint64_t bodyId = headOf(head).bodyId;

  auto first = read(bodyId)->next();
  ASSERT_TRUE(first && *first);
  EXPECT_EQ((*first)->data, "data: 1\n\n");
  EXPECT_FALSE((*first)->final);

  auto second = read(bodyId);
  // A read issued before any data exists must stay unanswered until the server writes.
  EXPECT_FALSE(second->next(100ms)) << "answered before the server sent anything";
  connection->write(httpChunk("data: 2\n\n"));
  auto secondChunk = second->next();
  ASSERT_TRUE(secondChunk && *secondChunk);
  EXPECT_EQ((*secondChunk)->data, "data: 2\n\n");
  EXPECT_FALSE((*secondChunk)->final);

  // An empty httpChunk ends the chunked body: the next read answers an empty final chunk, so
  // readAll returns an empty body.
  connection->write(httpChunk(""));
  EXPECT_EQ(readAll(bodyId), "");
  auto afterEnd = read(bodyId)->next();
  ASSERT_TRUE(afterEnd);
  // A read after the final chunk answers an error, not another chunk.
  EXPECT_FALSE(*afterEnd) << "a second final chunk";
}

TEST_F(HttpTransportTest, PausesAnUnreadBodyAndResumesWithoutLosingBytes) {
  // 32 MiB in blocks of 64 KiB, each byte being its stream offset modulo 251. Since 251 does not
  // divide 65536, the pattern shifts from block to block, so a lost, repeated or reordered block
  // breaks the check.
  constexpr std::size_t TOTAL = 32u << 20;
  std::string block(1 << 16, '\0');
  auto head = send(open(get("/download")));
  auto connection = server.accept();
  ASSERT_TRUE(connection && connection->readRequest());
  std::atomic<std::size_t> written{0};
  // jthread joins when the test ends; a failed write ends the thread early.
  std::jthread writer([&] {
    connection->write("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(TOTAL) + "\r\nConnection: close\r\n\r\n");
    while (written < TOTAL) {
      for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>((written + i) % 251);
      if (!connection->write(block)) return;
      written += block.size();
    }
  });
  const std::uint64_t bodyId = headOf(head).bodyId;

  // Nobody reads: the writer must come to a halt long before the end.
  std::size_t before = 0;
  // Samples every 300 ms until written stops growing. Staying under half of TOTAL shows the
  // transport stops taking data nobody reads instead of buffering the whole body.
  do {
    before = written;
    std::this_thread::sleep_for(300ms);
  } while (written != before && written < TOTAL);
  EXPECT_LT(written, TOTAL / 2);

  std::size_t received = 0;
  bool intact = true;
  // Reading now must deliver every byte in order, checked against the same offset pattern.
  for (bool final = false; !final;) {
    auto chunk = read(bodyId)->next();
    ASSERT_TRUE(chunk && *chunk);
    for (std::size_t i = 0; i < (*chunk)->data.size(); ++i)
      intact = intact && (*chunk)->data[i] == static_cast<char>((received + i) % 251);
    received += (*chunk)->data.size();
    final = (*chunk)->final;
  }
  EXPECT_EQ(received, TOTAL);
  EXPECT_TRUE(intact);
}

TEST_F(HttpTransportTest, CancellingMidStreamFailsThePendingReadAndClosesTheConnection) {
  auto head = send(open(get("/api/wms/events")));
  auto connection = server.accept();
  ASSERT_TRUE(connection && connection->readRequest());
  connection->write(chunkedHead(200, "OK", {}) + httpChunk("data: 1\n\n"));
  const std::uint64_t bodyId = headOf(head).bodyId;
  auto first = read(bodyId)->next();
  ASSERT_TRUE(first && *first);

  auto pending = read(bodyId);
  // Cancels with a read pending: that read fails with the cancel text, the client closes the
  // connection, and later reads fail too.
  transport->cancelBody(bodyId);
  auto cancelled = pending->next();
  ASSERT_TRUE(cancelled);
  EXPECT_EQ(*cancelled, std::unexpected(std::string{"Request cancelled"}));
  EXPECT_TRUE(connection->waitForClientClose());
  EXPECT_FALSE(pending->next(100ms)) << "answered twice";
  auto afterCancel = read(bodyId)->next();
  ASSERT_TRUE(afterCancel);
  EXPECT_FALSE(*afterCancel);
}

// A reload leaves nothing of the old page running: its event stream and a request still
// waiting for its head both end.
TEST_F(HttpTransportTest, CancellingAllEndsStreamsAndWaitingRequests) {
  auto streamHead = send(open(get("/api/wms/events")));
  auto stream = server.accept();
  ASSERT_TRUE(stream && stream->readRequest());
  stream->write(chunkedHead(200, "OK", {}) + httpChunk("data: 1\n\n"));
  const std::uint64_t bodyId = headOf(streamHead).bodyId;
  auto waiting = send(open(get("/slow")));
  auto slow = server.accept();
  ASSERT_TRUE(slow && slow->readRequest());

  // Ends both the streaming body and the head still waiting on /slow, and each one's connection is
  // closed.
  transport->cancelAll();
  EXPECT_TRUE(stream->waitForClientClose());
  EXPECT_TRUE(slow->waitForClientClose());
  auto head = waiting->next();
  ASSERT_TRUE(head);
  EXPECT_EQ(*head, std::unexpected(std::string{"Request cancelled"}));
  auto chunk = read(bodyId)->next();
  ASSERT_TRUE(chunk);
  EXPECT_FALSE(*chunk);
}

TEST_F(HttpTransportTest, CancellingWhileWaitingForTheAnswerFailsTheHead) {
  const std::uint64_t requestId = open(get("/slow"));
  auto head = send(requestId);
  auto connection = server.accept();
  ASSERT_TRUE(connection && connection->readRequest());  // and never answered

  // The request is connected and sent but unanswered; cancelling fails the head once and closes
  // the connection.
  transport->cancelRequest(requestId);
  auto cancelled = head->next();
  ASSERT_TRUE(cancelled);
  EXPECT_EQ(*cancelled, std::unexpected(std::string{"Request cancelled"}));
  EXPECT_TRUE(connection->waitForClientClose());
  EXPECT_FALSE(head->next(100ms)) << "answered twice";
}

TEST_F(HttpTransportTest, CancellingWhileConnectingFailsTheHead) {
  // With the accept queue full the connect hangs; 300 ms without a head shows it is still pending
  // when cancelled.
  LoopbackServer blackhole(0, true);  // accept queue full: the connect never completes
  const std::uint64_t requestId = open({"GET", blackhole.url("/"), {}, std::nullopt});
  auto head = send(requestId);
  EXPECT_FALSE(head->next(300ms)) << "connected after all";

  transport->cancelRequest(requestId);
  auto cancelled = head->next();
  ASSERT_TRUE(cancelled);
  EXPECT_EQ(*cancelled, std::unexpected(std::string{"Request cancelled"}));
}

TEST_F(HttpTransportTest, CancellingAnOpenedRequestNeverConnects) {
  // Cancelled before send: send still answers, with an error, and no connection reaches the
  // server.
  const std::uint64_t requestId = open(get("/never"));
  transport->cancelRequest(requestId);
  auto head = send(requestId)->next();
  ASSERT_TRUE(head);
  EXPECT_FALSE(*head);
  EXPECT_FALSE(server.hasWaitingClient());
}

TEST_F(HttpTransportTest, AnswerWithoutBodyReadsAsOneEmptyFinalChunk) {
  // A 204 and an answer to HEAD carry no body; HEAD's Content-Length of 5 must not make the
  // transport wait for 5 bytes.
  const std::pair<const char*, const char*> cases[] = {
      {"GET", "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n"},
      {"HEAD", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\n"},
  };
  for (const auto& [method, answer] : cases) {
    SCOPED_TRACE(method);
    auto head = send(open({method, server.url("/x"), {}, std::nullopt}));
    auto connection = server.accept();
    ASSERT_TRUE(connection && connection->readRequest());
    connection->write(answer);
    const ResponseHead response = headOf(head);
    auto chunk = read(response.bodyId)->next();
    ASSERT_TRUE(chunk && *chunk);
    EXPECT_EQ((*chunk)->data, "");
    EXPECT_TRUE((*chunk)->final);
  }
}

// The 302 reaches the caller as it is, url stays /old, and no connection for /new is made.
TEST_F(HttpTransportTest, HandsRedirectsToTheCallerWithoutFollowing) {
  auto head = send(open(get("/old")));
  auto connection = server.accept();
  ASSERT_TRUE(connection && connection->readRequest());
  connection->write(httpResponse(302, "Found", {{"Location", server.url("/new")}}, ""));

  const ResponseHead response = headOf(head);
  EXPECT_EQ(response.status, 302);
  EXPECT_EQ(response.statusText, "Found");
  EXPECT_EQ(response.url, server.url("/old"));
  EXPECT_EQ(readAll(response.bodyId), "");
  EXPECT_FALSE(server.hasWaitingClient());
}

TEST_F(HttpTransportTest, SkipsInterimAnswersBeforeTheFinalHead) {
  auto head = send(open({"POST", server.url("/x"), {}, std::string{"a"}}));
  auto connection = server.accept();
  ASSERT_TRUE(connection && connection->readRequest());
  // The 100 Continue and its header are skipped; only the 200's headers reach the caller.
  connection->write("HTTP/1.1 100 Continue\r\nX-Interim: 1\r\n\r\n" + httpResponse(200, "OK", {{"X-Final", "1"}}, "b"));

  const ResponseHead response = headOf(head);
  EXPECT_EQ(response.status, 200);
  EXPECT_THAT(response.headers, ::testing::Contains(Pair("X-Final", "1")));
  EXPECT_THAT(response.headers, ::testing::Not(::testing::Contains(Pair("X-Interim", "1"))));
}

TEST_F(HttpTransportTest, RefusesOutOfScopeUrlsBeforeConnecting) {
  const std::string port = std::to_string(server.port());
  for (const std::string& url : {std::string{"http://example.com/"}, "ftp://127.0.0.1:" + port + "/",
                                 "dict://127.0.0.1:" + port + "/", "http://127.0.0.1:" + port + "@example.com/"}) {
    SCOPED_TRACE(url);
    auto refused = transport->open({"GET", url, {}, std::nullopt});
    ASSERT_FALSE(refused);
    EXPECT_THAT(refused.error(), ::testing::StartsWith("URL nicht erlaubt: "));
  }
  EXPECT_FALSE(server.accept(200ms));
}

TEST_F(HttpTransportTest, RefusesHeadersAndMethodsThatWouldAlterTheRequest) {
  const std::string url = server.url("/x");
  // CR LF inside a value or a name, an empty name, a method carrying request-line text and an
  // empty method would each add to or break the request line or headers; open refuses all of them.
  const Request requests[] = {
      {"GET", url, {{"X-A", "1\r\nX-Injected: 1"}}, std::nullopt},
      {"GET", url, {{"X-A: 1\r\nX-B", "2"}}, std::nullopt},
      {"GET", url, {{"", "1"}}, std::nullopt},
      {"GET /other HTTP/1.1\r\nX:", url, {}, std::nullopt},
      {"", url, {}, std::nullopt},
  };
  for (const Request& request : requests) {
    auto refused = transport->open(request);
    EXPECT_FALSE(refused) << request.method;
  }
  EXPECT_FALSE(server.hasWaitingClient());
}

TEST_F(HttpTransportTest, FailsTheHeadWhenTheServerIsUnreachableOrSilent) {
  // The server in the inner scope is destroyed, leaving a port with nothing listening, so
  // connecting to it fails.
  std::uint16_t closedPort = 0;
  {
    LoopbackServer gone;
    closedPort = gone.port();
  }
  auto unreachable = send(open({"GET", "http://127.0.0.1:" + std::to_string(closedPort) + "/", {}, std::nullopt}));
  auto failure = unreachable->next();
  ASSERT_TRUE(failure);
  EXPECT_FALSE(*failure);

  auto silent = send(open(get("/x")));
  auto connection = server.accept();
  ASSERT_TRUE(connection && connection->readRequest());
  // Closing after reading the request, with no answer, must fail the head with some text.
  connection->close();
  failure = silent->next();
  ASSERT_TRUE(failure);
  ASSERT_FALSE(*failure);
  EXPECT_THAT(failure->error(), ::testing::Not(IsEmpty()));
}

TEST_F(HttpTransportTest, ATruncatedBodyFailsTheReadAfterTheBytesThatArrived) {
  auto head = send(open(get("/x")));
  auto connection = server.accept();
  ASSERT_TRUE(connection && connection->readRequest());
  // Content-Length promises 10 bytes but only 3 arrive before close: the first read still delivers
  // abc, and the next one fails.
  connection->write("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc");
  const std::uint64_t bodyId = headOf(head).bodyId;
  connection->close();

  auto first = read(bodyId)->next();
  ASSERT_TRUE(first && *first);
  EXPECT_EQ((*first)->data, "abc");
  EXPECT_FALSE((*first)->final);
  auto failure = read(bodyId)->next();
  ASSERT_TRUE(failure);
  ASSERT_FALSE(*failure);
  EXPECT_THAT(failure->error(), ::testing::Not(IsEmpty()));
}

// The slow request's head is still outstanding while the fast one completes, so requests do not
// wait for each other.
TEST_F(HttpTransportTest, RunsRequestsSideBySide) {
  auto slow = send(open(get("/slow")));
  auto slowConnection = server.accept();
  ASSERT_TRUE(slowConnection && slowConnection->readRequest());

  auto fast = send(open(get("/fast")));
  auto fastConnection = server.accept();
  ASSERT_TRUE(fastConnection && fastConnection->readRequest());
  fastConnection->write(httpResponse(200, "OK", {}, "fast"));
  EXPECT_EQ(readAll(headOf(fast).bodyId), "fast");

  slowConnection->write(httpResponse(200, "OK", {}, "slow"));
  EXPECT_EQ(readAll(headOf(slow).bodyId), "slow");
}

TEST_F(HttpTransportTest, DestroyingTheTransportCancelsEverythingInFlight) {
  // Four states at once: opened only, waiting for a head, streaming with a read pending, and sent
  // without the server having accepted.
  open(get("/opened-only"));

  auto waiting = send(open(get("/waiting")));
  auto waitingConnection = server.accept();
  ASSERT_TRUE(waitingConnection && waitingConnection->readRequest());

  auto streamHead = send(open(get("/stream")));
  auto streamConnection = server.accept();
  ASSERT_TRUE(streamConnection && streamConnection->readRequest());
  streamConnection->write(chunkedHead(200, "OK", {}));
  auto pendingRead = read(headOf(streamHead).bodyId);

  auto queued = send(open(get("/queued")));
  // next(0ms) below only checks, so destroying the transport must have answered every pending
  // callback before reset() returns.
  transport.reset();

  for (auto* answers : {waiting.get(), queued.get()}) {
    auto head = answers->next(0ms);
    ASSERT_TRUE(head);
    EXPECT_EQ(*head, std::unexpected(std::string{"Request cancelled"}));
  }
  auto chunk = pendingRead->next(0ms);
  ASSERT_TRUE(chunk);
  EXPECT_EQ(*chunk, std::unexpected(std::string{"Request cancelled"}));
  EXPECT_TRUE(waitingConnection->waitForClientClose());
  EXPECT_TRUE(streamConnection->waitForClientClose());
}

// A keep-alive connection that died must not make a mutation arrive twice: the
// server may have done the work before the connection broke.
TEST_F(HttpTransportTest, AMutationIsNeverSentTwiceWhenItsConnectionDies) {
  auto warmUp = send(open(get("/api/orders")));
  auto first = server.accept();
  ASSERT_TRUE(first && first->readRequest());
  // There is no Connection: close, so the connection stays open for the next request.
  first->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");  // stays open for reuse
  EXPECT_EQ(readAll(headOf(warmUp).bodyId), "ok");

  auto booking = send(open({"POST", server.url("/api/stock/transfer"), {}, std::string("{\"qty\":1}")}));
  // The POST may arrive on a new connection or on the kept one; carrier is whichever one carried
  // it.
  auto second = server.accept(1s);
  test::LoopbackConnection* carrier = second ? second.get() : first.get();
  auto request = carrier->readRequest();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->method, "POST");
  carrier->close();  // the work is done, the answer is lost

  auto head = booking->next();
  ASSERT_TRUE(head);
  EXPECT_FALSE(*head) << "a lost answer is a failure, not a second attempt";
  // No resend is allowed: none on a new connection within 500 ms and, when a new one was used,
  // none on the old one.
  EXPECT_FALSE(server.accept(500ms)) << "the request was sent again on a new connection";
  if (second) {
    EXPECT_FALSE(first->readRequest(300ms)) << "the request was sent again on the old connection";
  }
}

// A peer that stops answering, before the head or in the middle of the body: the
// request's own time limit ends it with an error the page can tell apart.
TEST_F(HttpTransportTest, AStalledAnswerEndsWithATimeOutAtTheRequestsLimit) {
  Request stalledHead = get("/silent");
  // The head never arrives, and the 300 ms limit ends it with an error starting with
  // TIMEOUT_ERROR_PREFIX.
  stalledHead.timeoutMs = 300;
  auto head = send(open(std::move(stalledHead)));
  auto silent = server.accept();
  ASSERT_TRUE(silent && silent->readRequest());
  auto failure = head->next();
  ASSERT_TRUE(failure);
  ASSERT_FALSE(*failure);
  EXPECT_THAT(failure->error(), ::testing::StartsWith(std::string{TIMEOUT_ERROR_PREFIX}));

  Request stalledBody = get("/half");
  // Here the head and 3 of 10 body bytes arrive, then nothing; the 500 ms limit ends the read,
  // well within readAll's 5 s wait.
  stalledBody.timeoutMs = 500;
  auto halfHead = send(open(std::move(stalledBody)));
  auto half = server.accept();
  ASSERT_TRUE(half && half->readRequest());
  half->write("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc");
  const auto body = readAll(headOf(halfHead).bodyId);
  ASSERT_FALSE(body);
  EXPECT_THAT(body.error(), ::testing::StartsWith(std::string{TIMEOUT_ERROR_PREFIX}));
}

TEST_F(HttpTransportTest, ABodyAboveTheRequestsMaximumFailsAndOneAtItPasses) {
  const std::string payload(4096, 'x');
  // A 4096-byte body passes a maximum of 4096 and fails one of 4095, with a text naming the limit.
  for (const auto& [maxBytes, passes] : {std::pair{4096u, true}, std::pair{4095u, false}}) {
    Request request = get("/big");
    request.maxBytes = maxBytes;
    auto head = send(open(std::move(request)));
    auto connection = server.accept();
    ASSERT_TRUE(connection && connection->readRequest());
    connection->write(httpResponse(200, "OK", {}, payload));
    const auto body = readAll(headOf(head).bodyId);
    if (passes) {
      EXPECT_EQ(body, payload);
    } else {
      ASSERT_FALSE(body) << "maxBytes " << maxBytes;
      EXPECT_EQ(body.error(), "Antwort zu groß: mehr als 4095 Bytes");
    }
  }
}

}  // namespace
}  // namespace quarlon::http
